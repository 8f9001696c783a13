#include "host/commands/accounts/account_fixture.h"

namespace orlocal::host {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SubscribeCommand : public AccountCommand {
 protected:
  std::string holiday(const std::string& uid) {
    return event(uid, "Day " + uid, "DTSTART;VALUE=DATE:20261104\r\nDTEND;VALUE=DATE:20261105\r\n");
  }
};

TEST_F(SubscribeCommand, ShowsALocalFile) {
  const std::string feed = file("feed.ics", calendar("Holidays", holiday("1") + holiday("2")));
  ASSERT_EQ(run({"subscribe", feed}), ExitStatus::kDone) << err;
  EXPECT_EQ(out, "The calendar \"Holidays\" is subscribed, with 2 items.\n");
  EXPECT_THAT(titles(), Contains("Holidays"));
  EXPECT_EQ(account("Holidays")["kind"], "subscription");
  EXPECT_EQ(account("Holidays")["address"], feed);
}

TEST_F(SubscribeCommand, FetchesFromAServer) {
  accounts::LoopbackServer web([&](const accounts::SeenRequest& request) {
    if (request.target == "/days.ics?key=hidden") {
      return accounts::LoopbackServer::reply(200, calendar("", holiday("1")));
    }
    return accounts::LoopbackServer::reply(200, "<html></html>");
  });
  ASSERT_EQ(run({"subscribe", web.url("/days.ics?key=hidden")}), ExitStatus::kDone) << err;
  EXPECT_THAT(titles(), Contains("days"));
  EXPECT_THAT(account("days")["address"].get<std::string>(), Not(HasSubstr("hidden")));
  EXPECT_EQ(run({"subscribe", web.url("/page"), "--name", "Page"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("is no calendar"));
  EXPECT_THAT(titles(), Not(Contains("Page")));
}

TEST_F(SubscribeCommand, MakesNothingOfWhatIsNoCalendar) {
  EXPECT_EQ(run({"subscribe", file("page.html", "<html></html>"), "--name", "Page"}), ExitStatus::kFailed);
  EXPECT_EQ(run({"subscribe", (folder / "missing.ics").string()}), ExitStatus::kFailed);
  EXPECT_THAT(listed({"account", "list"}), IsEmpty());
  EXPECT_THAT(titles(), Not(Contains("Page")));
}

TEST_F(SubscribeCommand, RefusesWhatItCannotReadAsAnAddressOrALengthOfTime) {
  const std::string feed = file("feed.ics", calendar("Holidays", ""));
  EXPECT_EQ(run({"subscribe", "ftp://example.invalid/x.ics"}), ExitStatus::kUsage);
  EXPECT_EQ(run({"subscribe", "https://me:pAssw0rd@example.invalid/x.ics"}), ExitStatus::kUsage);
  EXPECT_THAT(err, Not(HasSubstr("pAssw0rd")));
  for (const char* duration : {"6", "h", "0h", "10s", "-1d", "6 h", "6h30m", "99999999999999d", "2y"}) {
    EXPECT_EQ(run({"subscribe", feed, std::string("--every=") + duration}), ExitStatus::kUsage) << duration;
  }
  EXPECT_EQ(run({"subscribe", feed, "--every", "30m"}), ExitStatus::kDone) << err;
}

TEST_F(SubscribeCommand, RefusesATitleThatAnotherHas) {
  const std::string feed = file("feed.ics", calendar("Holidays", ""));
  ASSERT_EQ(run({"subscribe", feed}), ExitStatus::kDone);
  EXPECT_EQ(run({"subscribe", feed}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("--name"));
  EXPECT_EQ(run({"subscribe", feed, "--name", "Again"}), ExitStatus::kDone);
}

TEST_F(SubscribeCommand, IsRefreshedByNameAtOnceAndElseWhenItIsDue) {
  const std::string feed = file("feed.ics", calendar("Holidays", holiday("1")));
  ASSERT_EQ(run({"subscribe", feed, "--every", "1d"}), ExitStatus::kDone);
  file("feed.ics", calendar("Holidays", holiday("1") + holiday("2")));
  EXPECT_THAT(listed({"sync"}), IsEmpty());
  const auto report = listed({"sync", "Holidays"});
  ASSERT_EQ(report.size(), 1U);
  EXPECT_EQ(report[0]["received"], 1);
  ::setenv("ORLOCAL_NOW", "2026-11-04T08:00:00Z", 1);
  EXPECT_EQ(listed({"sync"}).size(), 1U);
  ::setenv("ORLOCAL_NOW", "2026-11-02T08:00:00Z", 1);
}

TEST_F(SubscribeCommand, KeepsItsLastStateWhenItFails) {
  const std::string feed = file("feed.ics", calendar("Holidays", holiday("1")));
  ASSERT_EQ(run({"subscribe", feed}), ExitStatus::kDone);
  std::filesystem::remove(feed);
  EXPECT_EQ(run({"sync", "Holidays"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("Holidays: "));
  run({"agenda", "--from", "2026-11-04"});
  EXPECT_THAT(out, HasSubstr("Day 1"));
}

TEST_F(SubscribeCommand, EndsByTitle) {
  ASSERT_EQ(run({"subscribe", file("feed.ics", calendar("Holidays", holiday("1")))}), ExitStatus::kDone);
  ASSERT_EQ(run({"unsubscribe", "Holidays"}), ExitStatus::kDone);
  EXPECT_THAT(titles(), Not(Contains("Holidays")));
  EXPECT_THAT(listed({"account", "list"}), IsEmpty());
  EXPECT_EQ(run({"unsubscribe", "Holidays"}), ExitStatus::kFailed);
  added("Work");
  EXPECT_EQ(run({"unsubscribe", "Work"}), ExitStatus::kFailed);
  EXPECT_THAT(err, HasSubstr("orlocal account remove"));
}

}  // namespace
}  // namespace orlocal::host
