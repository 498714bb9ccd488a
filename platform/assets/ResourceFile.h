// What a decoder of a resource kind receives: the resource's path, the file it was found in and the
// file's bytes, plus the resources so a decoder can load what the file refers to.
#pragma once

#include <string>

namespace ff {

class Resources;

struct ResourceFile {
  std::string path;      // as asked for, without extension: "Prefabs/Wing"
  std::string file;      // the name content errors use: "Prefabs/Wing.prefab.json"
  std::string fullPath;  // where it was read from
  std::string bytes;
  Resources* resources = nullptr;
};

}  // namespace ff
