// Words written on a picture (a name in its field, a title on its card) stay on it: a text laid
// on a picture with a box to be fitted into has that box within the picture. The fitting
// shrinks the letters of a long name into the box; this holds the boxes it fits into. (A fixed
// word that fits as it is needs no box.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/Files.h"
#include "../support/PictureSizes.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
const fs::path kAssets = fs::path(SW_SOURCE_DIR) / "assets";

const json* componentOf(const json& object, const std::string& cls) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"])
    if (c.value("class", "") == cls) return &c;
  return nullptr;
}

void walk(const json& object, const json* parent, const std::string& path, const auto& sizes,
          std::vector<std::string>& faults) {
  const std::string here = path + "/" + object.value("name", object.value("prefab", std::string("?")));
  const json* text = componentOf(object, "TextMesh");
  const json* picture = parent ? componentOf(*parent, "SpriteRenderer") : nullptr;
  if (text && picture && picture->contains("sprite")) {
    const auto size = sizes.find((*picture)["sprite"].get<std::string>());
    if (size != sizes.end()) {
      float sx = 1, sy = 1;  // the picture's own scale, in the parent's local units
      if (picture->contains("scale")) {
        sx = (*picture)["scale"][0];
        sy = (*picture)["scale"][1];
      }
      const float w = size->second.w / 100 * sx, h = size->second.h / 100 * sy;
      float bw = 0, bh = 0, tx = 0, ty = 0, ts = 1;
      if (text->contains("box")) {
        bw = (*text)["box"][0];
        bh = (*text)["box"][1];
      }
      if (object.contains("position")) {
        tx = object["position"][0];
        ty = object["position"][1];
      }
      if (object.contains("scale")) ts = object["scale"][0];
      if (bw > 0 && (std::abs(tx) + bw * ts / 2 > w / 2 + 1e-3f || std::abs(ty) + bh * ts / 2 > h / 2 + 1e-3f)) {
        faults.push_back(here + ": its box (" + std::to_string(bw * ts) + " x " + std::to_string(bh * ts) +
                         ") reaches past its picture (" + std::to_string(w) + " x " + std::to_string(h) + ")");
      }
    }
  }
  if (object.contains("children"))
    for (const json& c : object["children"]) walk(c, &object, here, sizes, faults);
}

TEST(TextBoxes, EveryTextBoxOnAPictureLiesWithinIt) {
  const auto& sizes = testing::pictureSizes();
  std::vector<std::string> faults;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& e : fs::directory_iterator(kAssets / folder)) {
      if (e.path().extension() != ".json") continue;
      const json file = json::parse(testing::readFile(e.path()), nullptr, true, true);
      const std::string name = std::string(folder) + "/" + e.path().filename().string();
      if (file.contains("objects"))
        for (const json& o : file["objects"]) walk(o, nullptr, name, sizes, faults);
      else if (file.is_object())
        walk(file, nullptr, name, sizes, faults);
    }
  }
  std::string all;
  for (const auto& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts:" << all;
}

}  // namespace
}  // namespace sw
