#pragma once
// The `ads` script commands: the test script plays the ad network's weather and the person
// in front of the ad. The words are those after "ads":
//
//   ads fill KIND on|off      loads of KIND fill (on) or fail (off) from now on
//   ads delay KIND SECONDS    seconds from a load call to its answer, for loads asked later
//   ads error KIND TEXT...    the message of KIND's failed loads
//   ads duration SECONDS      how long a rewarded video plays before it rewards
//   ads close                 close the full-screen ad on screen
//   ads click                 tap the full-screen ad on screen (leaves the application)
//   ads click banner          tap the banner on screen
//   ads state                 one `ad` trace line {"what": "state", ...}
//
// KIND is banner, interstitial, rewarded (or video), or all (fill, delay, error).
#include <string>
#include <vector>

namespace sw {

class Engine;
class AdNetwork;

/// The words' shape, checked when the script is read: empty when fine, else why not.
std::string checkAdsCommand(const std::vector<std::string>& args);

/// Carries the command out. False with `error` set when the words are wrong or the command
/// cannot be done now (no ad on screen to close or tap).
bool runAdsCommand(Engine& engine, AdNetwork& network, const std::vector<std::string>& args, std::string& error);

}  // namespace sw
