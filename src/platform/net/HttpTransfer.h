#pragma once
// A download on its way, as HttpClient's shared part sees it; each transport (curl on the
// desktop, the page's fetch in the browser) derives its own HttpClient::Wire from it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace sw {

struct HttpClient::Transfer {
  virtual ~Transfer() = default;
  std::shared_ptr<Download> download;
  // Ended on the wire (the transport is done with it); the game sees it when it is delivered.
  bool settled = false;
  long status = 0;
  std::string error;
  uint64_t dueFrame = 0;  // when the clock fixes the steps: the step it is delivered in
};

}  // namespace sw
