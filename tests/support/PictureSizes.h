#pragma once
// The shipped pictures' sizes in pixels, by sprite name (the collection is flat by file stem),
// read from the SVG and PNG headers of the art folder, as the window draws them. Read once.
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "Files.h"

namespace sw::testing {

struct PictureSize {
  float w = 0, h = 0;
};

inline const std::map<std::string, PictureSize>& pictureSizes() {
  static const std::map<std::string, PictureSize> sizes = [] {
    std::map<std::string, PictureSize> out;
    const std::regex svg(R"re(<svg[^>]*\bwidth="([0-9.]+)"[^>]*\bheight="([0-9.]+)")re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(SW_SOURCE_DIR) / "assets" / "art")) {
      if (!e.is_regular_file()) continue;
      const std::string ext = e.path().extension().string();
      if (ext == ".svg") {
        const std::string text = readFile(e.path()).substr(0, 600);
        std::smatch m;
        if (std::regex_search(text, m, svg)) out[e.path().stem().string()] = {std::stof(m[1]), std::stof(m[2])};
      } else if (ext == ".png") {
        const std::string head = readFile(e.path()).substr(0, 24);
        if (head.size() < 24) continue;
        auto be = [&](int at) {
          return static_cast<float>((static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
                                    (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]));
        };
        out[e.path().stem().string()] = {be(16), be(20)};  // the IHDR's width and height
      }
    }
    return out;
  }();
  return sizes;
}

}  // namespace sw::testing
