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

TEST_F(AccountCommand, WantsAWordAfterIt) { EXPECT_EQ(run({"account"}), ExitStatus::kUsage); }

}  // namespace
}  // namespace orlocal::host
