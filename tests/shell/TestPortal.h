// The local portal of a window test program that sits in a folder of its own, as the
// program sits in its own: one local server for the whole program, and the config.xml (and
// any test pages) written beside the program before anything reads the configuration.
// Register it once per program:
//   const auto* const g_portal = ::testing::AddGlobalTestEnvironment(new TestPortal(config, {"/stat/event"}));
#pragma once

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ludorax::testing {

// Stands for the local server's address ("http://127.0.0.1:<port>") in a config text.
inline constexpr char kPortalAddress[] = "{portal}";

// The test program's local server.
LocalTestServer& PortalServer();

// The codes of the click statistics the server saw, in order.
std::vector<std::string> ClickCodesSeen();

// The shipped config.xml with kPortalAddress for its portal's address and the main window
// titled for the test alone (FindMainWindow looks for that title); empty when it cannot be
// read as shipped.
std::string ShippedConfig(const std::wstring& mainTitle);

class TestPortal : public ::testing::Environment {
 public:
  // A file beside the program: its path below the program's folder, and its text (with
  // kPortalAddress for the server's address).
  using File = std::pair<std::wstring, std::string>;

  // `config` is config.xml's text with kPortalAddress for the server's address; each path
  // of `answered` gets the reply "{}".
  TestPortal(std::string config, std::vector<std::string> answered, std::vector<File> files = {})
      : config_(std::move(config)), answered_(std::move(answered)), files_(std::move(files)) {}

  void SetUp() override;
  void TearDown() override;

 private:
  std::string config_;
  std::vector<std::string> answered_;
  std::vector<File> files_;
};

}  // namespace ludorax::testing
