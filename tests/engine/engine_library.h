#pragma once
// RPE32.DLL loaded from the build as callers load it: by its file, with
// every entry point looked up by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "rpe.h"

namespace engine_test {

void* EngineHandle();  // loaded and opened (RpeOpenEngine) once per process

template <typename Fn>
Fn EngineFunction(const char* name) {
  void* symbol = dlsym(EngineHandle(), name);
  if (!symbol) ADD_FAILURE() << "RPE32.DLL lacks " << name;
  return reinterpret_cast<Fn>(symbol);
}

// Calls an entry point by name: RPE(RpeGetVersion)(RPE_GV_ENGINE).
#define RPE(name) ::engine_test::EngineFunction<decltype(&::name)>(#name)

// The error left on a job: code and text.
std::pair<int, std::string> JobError(RpeJob job);

// Chooses HTML export to a file.
bool ExportToHtml(RpeJob job, const std::string& file);

}  // namespace engine_test
