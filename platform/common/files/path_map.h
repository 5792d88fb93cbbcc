// Windows-shaped paths to host paths: parsing, the mount table and the case-blind lookup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_file.h"

// A parsed absolute path: drive letter (upper case) and its components (Shift-JIS, none empty,
// none "." or "..").
struct PathParts {
  char drive = 0;
  std::vector<std::string> parts;
};

// Parses a path (relative ones from the current folder). With wildcards, "?" and "*" are
// allowed in the last component. False when the path is refused (see plat_file.h).
bool PathParse(const char* sjis, bool wildcards, PathParts* out);

// Where a parsed path lies on the host.
struct PathHost {
  std::string host;  // UTF-8 host path (the last components as given when they do not exist)
  std::string root;  // the host folder of the mount that holds it
  bool atDriveRoot;  // the path is the root of a mounted drive ("Q:\")
  bool atMountRoot;  // the path is a mount's own folder
  bool readOnly;     // the mount stands for a CD-ROM drive: nothing there is changed
};
// Maps a parsed path; false when no mount holds it, a component has no UTF-8 form, or a
// component is a symbolic link that leads out of the mount's folder or to nothing.
bool PathMap(const PathParts& path, PathHost* out);
// True unless host is a symbolic link whose target lies outside root or does not exist.
bool PathLinkInside(const std::string& host, const std::string& root);
// Parses and maps in one go.
bool PathToHost(const char* sjis, PathHost* out);
