// marrowline: the program's entry point. The start-up itself lives in core/.
int main() { return 0; }
