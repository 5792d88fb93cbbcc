// The LZSS compressor in its plainest form, for tests, benchmarks and fuzz targets to hold the
// player's compressor to: the same search tree over the 4,096 window positions, walked byte by
// byte from the first byte of every string. Stored saves depend on the exact stream, so the
// player's faster search must give these bytes on every input.
#pragma once
#include <cstdint>
#include <vector>

// The whole image: the 8-byte header (packed size, unpacked size) and the stream.
std::vector<uint8_t> LzOracleCompress(const uint8_t* data, int32_t length);
