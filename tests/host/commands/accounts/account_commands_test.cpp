#include <sys/stat.h>

#include "host/commands/accounts/account_fixture.h"

namespace orlocal::host {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(AccountCommand, AddsWhatItFinds) {
  ASSERT_EQ(add("Work"), ExitStatus::kDone) << err;
  EXPECT_THAT(out, HasSubstr("The account \"Work\" is added. It has 1 calendar:\n  Team\n"));
  EXPECT_THAT(out, HasSubstr("orlocal sync"));
  EXPECT_EQ(account("Work")["state"], "active");
  EXPECT_EQ(account("Work")["user"], "alice");
  EXPECT_EQ(account("Work")["address"], server.url());
  EXPECT_TRUE(account("Work")["lastSync"].is_null());
}

TEST_F(AccountCommand, IsNamedAfterItsServerWhenNobodyNamesIt) {
  ASSERT_EQ(run({"account", "add", server.url(), "--user", "alice", "--password-file", password}), ExitStatus::kDone);
  EXPECT_FALSE(account("127.0.0.1").is_null());
}

TEST_F(AccountCommand, AsksForThePasswordAndKeepsItForTheUserAlone) {
  canBeAsked = true;
  input = "secret\n";
  ASSERT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Work"}), ExitStatus::kDone) << err;
  EXPECT_THAT(err, HasSubstr("Password of alice at " + server.url() + ": "));
  EXPECT_THAT(out + err, Not(HasSubstr("secret")));
  const auto kept = folder / "orlocal" / "secrets";
  EXPECT_THAT(textOf(kept), HasSubstr("secret"));
  struct stat found {};
  ASSERT_EQ(::stat(kept.c_str(), &found), 0);
  EXPECT_EQ(found.st_mode & 07777U, 0600U);
  EXPECT_EQ(textOf(folder / "calendar.db").find(":\"secret\""), std::string::npos);
  synced();
}

TEST_F(AccountCommand, KeepsNoPasswordThatTheServerDoesNotTake) {
  canBeAsked = true;
  input = "guessed\n";
  EXPECT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Work"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("Check user and password"));
  EXPECT_THAT(err, Not(HasSubstr("guessed")));
  EXPECT_FALSE(std::filesystem::exists(folder / "orlocal" / "secrets"));
  EXPECT_THAT(listed({"account", "list"}), IsEmpty());
}

TEST_F(AccountCommand, EndsWithUsageWhenNobodyCanBeAsked) {
  EXPECT_EQ(run({"account", "add", server.url(), "--user", "alice"}), ExitStatus::kUsage);
  EXPECT_THAT(err, HasSubstr("--password-command"));
  EXPECT_EQ(server.asked(), 0U);
}

TEST_F(AccountCommand, RefusesATakenNameBeforeAnybodyIsAsked) {
  added("Work");
  const auto asked = server.asked();
  canBeAsked = true;
  EXPECT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Work"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("There is an account or subscription \"Work\" already"));
  EXPECT_THAT(err, Not(HasSubstr("Password of")));
  EXPECT_EQ(server.asked(), asked);
}

TEST_F(AccountCommand, TakesNoPasswordFromTheAddress) {
  EXPECT_EQ(run({"account", "add", "https://alice:pAssw0rd@127.0.0.1/", "--user", "alice"}), ExitStatus::kUsage);
  EXPECT_THAT(err, Not(HasSubstr("pAssw0rd")));
}

TEST_F(AccountCommand, TakesOneSourceOfThePasswordOnly) {
  EXPECT_EQ(run({"account", "add", server.url(), "--user", "alice", "--password-file", password, "--password-command",
                 "echo secret"}),
            ExitStatus::kUsage);
}

TEST_F(AccountCommand, AsksACommandForThePassword) {
  EXPECT_EQ(run({"account", "add", server.url(), "--user", "alice", "--password-command", "echo secret"}),
            ExitStatus::kDone)
      << err;
}

TEST_F(AccountCommand, TellsWhatWaitsAndWhatFailed) {
  added("Work");
  synced();
  importedInto("Team", meeting("Meeting"));
  EXPECT_EQ(account("Work")["waiting"], 1);
  server.failWith(503);
  EXPECT_EQ(run({"sync"}), ExitStatus::kFailed);
  EXPECT_EQ(account("Work")["state"], "failing");
  EXPECT_TRUE(account("Work")["failure"].is_string());
  EXPECT_TRUE(account("Work")["remedy"].is_string());
  server.failWith(0);
  synced();
  EXPECT_EQ(account("Work")["state"], "active");
  EXPECT_EQ(account("Work")["waiting"], 0);
  EXPECT_TRUE(account("Work")["failure"].is_null());
}

TEST_F(AccountCommand, ShowsCalendarsAndThoseThatTheServerDoesNotHaveYet) {
  added("Work");
  synced();
  run({"calendars", "new", "Private", "--account", "Work"});
  const auto shown = listed({"account", "show", "Work"});
  ASSERT_EQ(shown["calendars"].size(), 2U);
  EXPECT_EQ(shown["conflicts"], 0);
  ASSERT_EQ(run({"account", "show", "Work"}), ExitStatus::kDone);
  EXPECT_THAT(out, HasSubstr("\nTeam\n"));
  EXPECT_THAT(out, HasSubstr("\nPrivate, not on the server yet\n"));
  EXPECT_EQ(run({"account", "show", "Wrok"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("there are \"Work\""));
}

TEST_F(AccountCommand, PausesAndResumes) {
  added("Work");
  ASSERT_EQ(run({"account", "pause", "Work"}), ExitStatus::kDone);
  EXPECT_EQ(account("Work")["state"], "paused");
  const auto asked = server.asked();
  EXPECT_EQ(run({"sync", "Work"}), ExitStatus::kDone);
  EXPECT_THAT(out, HasSubstr("Work: paused"));
  EXPECT_EQ(server.asked(), asked);
  ASSERT_EQ(run({"account", "resume", "Work"}), ExitStatus::kDone);
  synced();
  EXPECT_THAT(titles(), Contains("Team"));
}

TEST_F(AccountCommand, IsRemovedAfterALastSync) {
  canBeAsked = true;
  input = "secret\n";
  ASSERT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Work"}), ExitStatus::kDone);
  synced();
  importedInto("Team", meeting("Meeting"));
  ASSERT_EQ(run({"account", "remove", "Work"}), ExitStatus::kDone) << err;
  EXPECT_EQ(server.content().calendarAt(team).items.size(), 1U);
  EXPECT_THAT(titles(), Not(Contains("Team")));
  EXPECT_THAT(textOf(folder / "orlocal" / "secrets"), Not(HasSubstr("secret")));
}

TEST_F(AccountCommand, StaysWhenItsLastSyncFailsUnlessThatIsDiscarded) {
  added("Work");
  synced();
  importedInto("Team", meeting("Meeting"));
  server.failWith(500);
  EXPECT_EQ(run({"account", "remove", "Work"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("--discard"));
  EXPECT_THAT(titles(), Contains("Team"));
  EXPECT_EQ(run({"account", "remove", "Work", "--discard"}), ExitStatus::kDone);
  EXPECT_THAT(titles(), Not(Contains("Team")));
}

TEST_F(AccountCommand, StaysWhileTheServerTakesNotAll) {
  added("Work");
  synced();
  server.content().calendarAt(team).readOnly = true;
  importedInto("Team", meeting("Meeting"));
  EXPECT_EQ(run({"account", "remove", "Work"}), ExitStatus::kFailed);
  EXPECT_THAT(titles(), Contains("Team"));
}

class SettingAnAccount : public AccountCommand {
 protected:
  void SetUp() override {
    canBeAsked = true;
    input = "secret\n";
    ASSERT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Work"}), ExitStatus::kDone) << err;
  }
  std::string kept() const { return textOf(folder / "orlocal" / "secrets"); }
};

TEST_F(SettingAnAccount, KeepsAPasswordThatTheServerTakes) {
  server.takeOnly("Basic YWxpY2U6YW5vdGhlcg==");  // "alice:another"
  EXPECT_EQ(run({"sync"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("orlocal account set"));
  input = "another\n";
  ASSERT_EQ(run({"account", "set", "Work", "--password"}), ExitStatus::kDone) << err;
  EXPECT_THAT(err, HasSubstr("Password of alice at " + server.url() + ": "));
  EXPECT_THAT(kept(), HasSubstr("another"));
  EXPECT_EQ(account("Work")["state"], "active");
  EXPECT_TRUE(account("Work")["failure"].is_null());
  synced();
}

TEST_F(SettingAnAccount, KeepsNoneThatTheServerDoesNotTakeUnlessNobodyShallTry) {
  input = "guessed\n";
  EXPECT_EQ(run({"account", "set", "Work", "--password"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("The account \"Work\" stays as it was. "));
  EXPECT_THAT(err, Not(HasSubstr("guessed")));
  EXPECT_THAT(kept(), HasSubstr("secret"));
  synced();
  const auto asked = server.asked();
  EXPECT_EQ(run({"account", "set", "Work", "--password", "--no-check"}), ExitStatus::kDone);
  EXPECT_EQ(server.asked(), asked);
  EXPECT_THAT(kept(), HasSubstr("guessed"));
}

TEST_F(SettingAnAccount, ForgetsThePasswordThatIsUsedNoMore) {
  ASSERT_EQ(run({"account", "set", "Work", "--password-file", password}), ExitStatus::kDone) << err;
  EXPECT_THAT(kept(), Not(HasSubstr("secret")));
  synced();
  ASSERT_EQ(run({"account", "set", "Work", "--password-command", "echo secret"}), ExitStatus::kDone) << err;
  synced();
}

TEST_F(SettingAnAccount, GivesItAnotherNameAndKeepsWhatItHas) {
  synced();
  ASSERT_EQ(run({"account", "set", "Work", "--name", "Office"}), ExitStatus::kDone) << err;
  EXPECT_TRUE(account("Work").is_null());
  ASSERT_EQ(run({"sync", "Office"}), ExitStatus::kDone) << err;
  EXPECT_THAT(titles(), Contains("Team"));
  added("Home");
  EXPECT_EQ(run({"account", "set", "Home", "--name", "Office"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("\"Office\" already"));
}

TEST_F(SettingAnAccount, SaysHowOftenItIsSynced) {
  EXPECT_TRUE(account("Work")["every"].is_null());
  ASSERT_EQ(run({"account", "set", "Work", "--every", "90s"}), ExitStatus::kDone) << err;
  EXPECT_EQ(account("Work")["every"], 90);
  ASSERT_EQ(run({"account", "show", "Work"}), ExitStatus::kDone);
  EXPECT_THAT(out, HasSubstr("  every      90s\n"));
  ASSERT_EQ(run({"account", "set", "Work", "--every", "default"}), ExitStatus::kDone);
  EXPECT_TRUE(account("Work")["every"].is_null());
  EXPECT_EQ(run({"account", "set", "Work", "--every", "10s"}), ExitStatus::kUsage);
  ASSERT_EQ(run({"account", "add", server.url(), "--user", "alice", "--name", "Home", "--password-file", password,
                 "--every", "2h"}),
            ExitStatus::kDone);
  EXPECT_EQ(account("Home")["every"], 7200);
}

TEST_F(SettingAnAccount, WantsToKnowWhat) {
  EXPECT_EQ(run({"account", "set", "Work"}), ExitStatus::kUsage);
  EXPECT_EQ(run({"account", "set", "Work", "--password", "--password-file", password}), ExitStatus::kUsage);
  canBeAsked = false;
  EXPECT_EQ(run({"account", "set", "Work", "--password"}), ExitStatus::kUsage);
  EXPECT_EQ(run({"account", "set", "Wrok", "--every", "1h"}), ExitStatus::kFailed);
}

TEST_F(SettingAnAccount, TakesOfASubscriptionItsIntervalOnly) {
  ASSERT_EQ(run({"subscribe", file("feed.ics", calendar("Holidays", ""))}), ExitStatus::kDone);
  EXPECT_EQ(run({"account", "set", "Holidays", "--name", "Days"}), ExitStatus::kFailed);
  ASSERT_EQ(run({"account", "set", "Holidays", "--every", "1d"}), ExitStatus::kDone);
  EXPECT_EQ(account("Holidays")["every"], 86'400);
}

TEST_F(AccountCommand, WantsAWordAfterIt) { EXPECT_EQ(run({"account"}), ExitStatus::kUsage); }

}  // namespace
}  // namespace orlocal::host
