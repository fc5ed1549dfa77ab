#pragma once
// The outside world as the game sees it. The app (window, headless runner, tests) fills this
// in; game code reaches it through Engine::services(). A null service means "not available"
// and the code that needs it logs and carries on.
//
// `state` holds the plain objects kept once per engine (the session and the like); it is
// made empty with the engine and never filled in by the app.
#include <string>

#include "platform/core/StateStore.h"

namespace sw {

class SettingsStore;
class AnalyticsLog;
class RemoteSettings;
class LinkOpener;
class GameConfig;
class AudioBackend;
class Keyboard;
class AdNetwork;
class HttpClient;

struct Services {
  SettingsStore* store = nullptr;
  AnalyticsLog* analytics = nullptr;
  RemoteSettings* remote = nullptr;
  LinkOpener* links = nullptr;
  GameConfig* config = nullptr;
  AudioBackend* audio = nullptr;
  Keyboard* keyboard = nullptr;
  AdNetwork* ads = nullptr;
  HttpClient* http = nullptr;

  bool internetReachable = true;
  bool quitRequested = false;
  bool parentalGate = true;  // outside links wait for a grown-up's answer (ParentalGate)
  std::string packageId;
  bool portrait = false;  // screen orientation
  int screenWidth = 1600;  // pixels of the drawable area
  int screenHeight = 900;
  /// How far in from each edge of the drawable area a phone's notch, rounded corners or
  /// home bar reach (pixels); buttons anchored to an edge stay inside.
  struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  } safeArea;

  StateStore state;
};

}  // namespace sw
