// Run-time support: the chain of exit actions at every kind of termination, the run-time error
// report and its exit code.
#include "platform/machine/runtime.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

ExitAction PreviousExit;

void FirstAction() {
  std::fputs("[first]", stderr);
}

void SecondAction() {
  std::fputs("[second]", stderr);
  ExitProc = PreviousExit; // lets the action installed before it run next
}

void InstallBoth() {
  ExitProc = FirstAction;
  PreviousExit = ExitProc;
  ExitProc = SecondAction;
}

TEST(RuntimeDeathTest, HaltRunsTheExitChainLatestFirst) {
  EXPECT_EXIT(
      {
        InstallBoth();
        Halt(3);
      },
      testing::ExitedWithCode(3), "^\\[second\\]\\[first\\]$");
}

TEST(RuntimeDeathTest, HaltWithZeroEndsNormally) {
  EXPECT_EXIT(
      {
        ExitProc = FirstAction;
        Halt(0);
      },
      testing::ExitedWithCode(0), "^\\[first\\]$");
}

TEST(RuntimeDeathTest, RunErrorRunsTheChainReportsAndExitsWithTheCode) {
  EXPECT_EXIT(
      {
        InstallBoth();
        RunError(101);
      },
      testing::ExitedWithCode(101), "^\\[second\\]\\[first\\]Runtime error 101\n$");
}

TEST(RuntimeDeathTest, BreakSignalEndsTheProgramThroughTheChainAtThePollPoint) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          InitRuntime();
          ExitProc = FirstAction;
          std::raise(sig);
          std::fputs("[still running]", stderr);
          CheckBreak();
          std::fputs("[not reached]", stderr);
        },
        testing::ExitedWithCode(128 + sig), "^\\[still running\\]\\[first\\]$");
  }
}

// A hang-up that the program was started ignoring (nohup) stays ignored.
TEST(RuntimeDeathTest, AnIgnoredHangUpStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        InitRuntime();
        std::raise(SIGHUP);
        CheckBreak();
        std::fputs("[still running]", stderr);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^\\[still running\\]$");
}

} // namespace
