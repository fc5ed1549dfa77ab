#include "platform/core/Trace.h"

#include <cstdio>

namespace sw {

void Trace::emit(std::string_view kind, const nlohmann::ordered_json& fields) {
  if (!sink_) return;
  // t is printed with exactly three decimals so that the same run gives the same bytes.
  char head[96];
  std::snprintf(head, sizeof head, "{\"t\":%.3f,\"frame\":%llu,\"kind\":", time_ ? *time_ : 0.0,
                static_cast<unsigned long long>(frame_ ? *frame_ : 0));
  std::string line = head;
  line += nlohmann::json(kind).dump();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    line += ',';
    line += nlohmann::json(it.key()).dump();
    line += ':';
    line += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  line += '}';
  sink_(line);
}

void Trace::log(std::string_view text) {
  if (diag_) diag_("log", text);
  emit("log", {{"text", text}});
}

void Trace::error(std::string_view text) {
  if (diag_) diag_("error", text);
  emit("error", {{"text", text}});
}

}  // namespace sw
