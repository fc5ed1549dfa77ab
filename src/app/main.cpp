#include <cstdio>

#include <CLI/CLI.hpp>

#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  CLI::App app{"Sunny Ward"};
  bool listComponents = false;
  app.add_flag("--list-components", listComponents, "Print every registered component class");
  CLI11_PARSE(app, argc, argv);
  if (listComponents) {
    for (const auto& n : sw::Registry::instance().names()) std::printf("%s\n", n.c_str());
    return 0;
  }
  return 0;
}
