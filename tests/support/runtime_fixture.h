#pragma once
// A clean engine for each test: everything destroyed before and after, a fixed frame step,
// a seeded random generator, and the console captured instead of printed.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace testing_support {

class RuntimeTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    engine::Device::Reset();
    engine::Random::Seed(12345);
    console = std::make_unique<engine::ConsoleCapture>();
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    console.reset();
  }

  void Frames(int n, float step = kStep) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step(step);
  }
  engine::Runtime& rt() { return engine::Runtime::Get(); }

  std::unique_ptr<engine::ConsoleCapture> console;
};

}  // namespace testing_support
