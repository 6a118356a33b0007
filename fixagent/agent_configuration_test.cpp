/*
 * Checks the built-in configuration and how a file's text alters it, using the defaults as the
 * yardstick for settings that must stay unchanged.
 */
#include "fixagent/agent_configuration.h"

#include <gtest/gtest.h>

namespace fixagent {
namespace {

TEST(AgentConfiguration, DefaultsNameElevenServicesAndTwoHashes) {
  const AgentConfiguration defaults = defaultAgentConfiguration();
  EXPECT_EQ(11u, defaults.agentServices.size());
  EXPECT_EQ(32u, defaults.anonymousVerifyHash.size());
  EXPECT_EQ(32u, defaults.loginVerifyHash.size());
  EXPECT_NE(defaults.anonymousVerifyHash, defaults.loginVerifyHash);
}

TEST(AgentConfiguration, AFileChangesWhatItNamesWell) {
  const AgentConfiguration defaults = defaultAgentConfiguration();
  // The text mixes both kinds of line end, blanks around names and a doubled comma.
  const AgentConfiguration changed = parseAgentConfiguration(
      "# this installation's agents\r\n"
      "AgentServices = SvcA, SvcB ,,SvcC\r\n"
      "; a hash of 31 digits is no hash\n"
      "AnonymousVerifyHash=0123456789abcdef0123456789abcde\n"
      "LoginVerifyHash=0123456789ABCDEF0123456789abcdef\n"
      "Unknown=1\n"
      "no equals sign\n");
  // The order is kept, and the empty item between the two commas is gone.
  EXPECT_EQ((std::vector<std::string>{"SvcA", "SvcB", "SvcC"}), changed.agentServices);
  EXPECT_EQ(defaults.anonymousVerifyHash, changed.anonymousVerifyHash);
  // Upper-case digits are accepted and kept as written.
  EXPECT_EQ("0123456789ABCDEF0123456789abcdef", changed.loginVerifyHash);
  // An empty list would restart nothing: it is no setting.
  EXPECT_EQ(defaults.agentServices, parseAgentConfiguration("AgentServices=\n").agentServices);
}

}  // namespace
}  // namespace fixagent
