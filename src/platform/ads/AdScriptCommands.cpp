/*
 * Checks the words of an `ads` script command and applies them to the ad network. checkWords
 * serves both entry points: checkAdsCommand keeps only its message, while runAdsCommand also uses
 * the kinds and the number parsed on the way. Settings commands write straight into the network's
 * settings and leave a trace line; close and click act on the ad on screen, so they can fail even
 * when their words are fine.
 */
#include "platform/ads/AdScriptCommands.h"

#include <charconv>
#include <cmath>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"

namespace sw {

namespace {

const std::string kUsage =
    "ads fill KIND on|off | ads delay KIND SECONDS | ads error KIND TEXT | ads duration SECONDS | ads close | "
    "ads click [banner] | ads state";

// The kinds a word names: one, or all three for "all".
bool kinds(const std::string& word, std::vector<AdKind>& out) {
  out.clear();
  if (word == "all") {
    out = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
    return true;
  }
  AdKind k;
  if (!parseAdKind(word, k)) return false;
  out.push_back(k);
  return true;
}

// The whole word must be a number from 0 to 3600: "2.5" passes, "3s" is refused because parsing
// stops before its end, and isfinite refuses "inf" and "nan", which from_chars accepts. `out` may
// be written even when the answer is false.
bool seconds(const std::string& word, double& out) {
  const char* b = word.data();
  const char* e = b + word.size();
  const auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out) && out >= 0 && out <= 3600;
}

// Returns the complaint, or an empty string when the words are fine. `ks` and `number` are filled
// only by the sub-commands that take them, and word counts are checked before the words are
// indexed.
std::string checkWords(const std::vector<std::string>& a, std::vector<AdKind>& ks, double& number) {
  if (a.empty()) return "needs a sub-command: " + kUsage;
  const std::string& sub = a[0];
  auto needKind = [&]() -> std::string {
    if (a.size() < 2) return "ads " + sub + " needs a kind (banner, interstitial, rewarded or all)";
    if (!kinds(a[1], ks)) return "\"" + a[1] + "\" is not an ad kind (banner, interstitial, rewarded or all)";
    return {};
  };
  if (sub == "fill") {
    if (a.size() != 3) return "ads fill takes a kind and on or off";
    if (auto bad = needKind(); !bad.empty()) return bad;
    if (a[2] != "on" && a[2] != "off") return "ads fill takes on or off, not \"" + a[2] + "\"";
    return {};
  }
  if (sub == "delay") {
    if (a.size() != 3) return "ads delay takes a kind and a number of seconds";
    if (auto bad = needKind(); !bad.empty()) return bad;
    if (!seconds(a[2], number)) return "\"" + a[2] + "\" is not a number of seconds from 0 to 3600";
    return {};
  }
  if (sub == "error") {
    if (a.size() < 3) return "ads error takes a kind and the message";
    return needKind();
  }
  if (sub == "duration") {
    if (a.size() != 2) return "ads duration takes a number of seconds";
    if (!seconds(a[1], number)) return "\"" + a[1] + "\" is not a number of seconds from 0 to 3600";
    return {};
  }
  if (sub == "close" || sub == "state") {
    if (a.size() != 1) return "ads " + sub + " takes no more words";
    return {};
  }
  if (sub == "click") {
    if (a.size() == 1 || (a.size() == 2 && a[1] == "banner")) return {};
    return "ads click takes nothing or \"banner\"";
  }
  return "unknown ads command \"" + sub + "\": " + kUsage;
}

}  // namespace

std::string checkAdsCommand(const std::vector<std::string>& args) {
  std::vector<AdKind> ks;
  double n = 0;
  return checkWords(args, ks, n);
}

bool runAdsCommand(Engine& engine, AdNetwork& network, const std::vector<std::string>& args, std::string& error) {
  std::vector<AdKind> ks;
  double number = 0;
  // Checking again here keeps args[0] and args[2] below in range, whether or not the caller ran
  // checkAdsCommand first.
  error = checkWords(args, ks, number);
  if (!error.empty()) return false;
  const std::string& sub = args[0];
  if (sub == "fill") {
    for (AdKind k : ks) network.settings(k).fill = args[2] == "on";
  } else if (sub == "delay") {
    for (AdKind k : ks) network.settings(k).delay = number;
  } else if (sub == "error") {
    std::string message;
    // Joins the words from the third on with single spaces: error, banner, No, fill gives "No
    // fill".
    for (size_t i = 2; i < args.size(); ++i) message += (i > 2 ? " " : "") + args[i];
    for (AdKind k : ks) network.settings(k).error = message;
  } else if (sub == "duration") {
    network.video().duration = number;
  } else if (sub == "close") {
    if (!network.closeShownAd()) {
      error = "no full-screen ad is on screen";
      return false;
    }
  } else if (sub == "click") {
    // The count is enough, since checkWords lets a second word be nothing but "banner".
    const bool banner = args.size() == 2;
    if (banner ? !network.clickBanner() : !network.clickShownAd()) {
      error = banner ? "no banner is on screen" : "no full-screen ad is on screen";
      return false;
    }
  } else if (sub == "state") {
    engine.trace().emit("ad", network.state());
    return true;
  }
  // Echoes a settings change with its words joined, such as "fill all off"; a new settings command
  // must be added to this condition to be traced.
  if (sub == "fill" || sub == "delay" || sub == "error" || sub == "duration") {
    nlohmann::ordered_json f{{"what", "settings"}};
    f["command"] = [&] {
      std::string s;
      for (const auto& w : args) s += (s.empty() ? "" : " ") + w;
      return s;
    }();
    engine.trace().emit("ad", f);
  }
  return true;
}

}  // namespace sw
