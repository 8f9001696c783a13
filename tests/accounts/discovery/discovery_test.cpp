#include "accounts/discovery/discovery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/memory_server.h"
#include "accounts/scripted_transport.h"

namespace orlocal::accounts {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

std::string page(const std::string& properties) {
  return "<D:multistatus xmlns:D='DAV:' "
         "xmlns:C='urn:ietf:params:xml:ns:caldav'><D:response><D:href>/</D:href><D:propstat>"
         "<D:prop>" +
         properties + "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>";
}
std::string principalPage(const std::string& url) {
  return page("<D:current-user-principal><D:href>" + url + "</D:href></D:current-user-principal>");
}
std::string homePage(const std::string& url) {
  return page("<C:calendar-home-set><D:href>" + url + "</D:href></C:calendar-home-set>");
}

/// A net of servers whose answers are written down.
class FindingAnAccount : public testing::Test {
 protected:
  void serves(const std::string& origin) {
    transport.on("PROPFIND " + origin + "/p/ann/", 207, homePage("/c/ann/"));
    transport.on("OPTIONS " + origin + "/c/ann/", 200, "",
                 {{"DAV", "1, calendar-access"}, {"dav", "calendar-auto-schedule"}});
  }
  Answer<FoundAccount> find(const std::string& address) {
    return findAccount(transport, address, [this](const std::string& service, const std::string& domain) {
      lookedUp.push_back(service + "." + domain);
      return records[service];
    });
  }
  std::vector<std::string> askedUrls() const {
    std::vector<std::string> urls;
    for (const HttpRequest& request : transport.asked) { urls.push_back(request.url); }
    return urls;
  }

  ScriptedTransport transport;
  std::map<std::string, std::vector<ServiceRecord>> records;
  std::vector<std::string> lookedUp;
};

TEST_F(FindingAnAccount, BeginsAtTheAddressItself) {
  transport.on("PROPFIND https://dav.example.org/some/calendar/", 207, principalPage("/p/ann/"));
  serves("https://dav.example.org");
  const auto found = find("https://dav.example.org/some/calendar/");
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_EQ(found->principal, "https://dav.example.org/p/ann/");
  EXPECT_THAT(found->homes, ElementsAre("https://dav.example.org/c/ann/"));
  EXPECT_TRUE(found->schedules);
  EXPECT_EQ(transport.asked.size(), 3U);
  EXPECT_THAT(lookedUp, IsEmpty());
}

TEST_F(FindingAnAccount, TakesAnAddressWithoutAScheme) {
  transport.on("PROPFIND https://dav.example.org:8443/x", 207, principalPage("/p/ann/"));
  serves("https://dav.example.org:8443");
  EXPECT_TRUE(find("dav.example.org:8443/x"));
}

TEST_F(FindingAnAccount, KnowsAPrincipalByItsHome) {
  transport.on("PROPFIND https://h.example/p/ann/", 207, homePage("/c/ann/"));
  const auto found = find("https://h.example/p/ann/");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->principal, "https://h.example/p/ann/");
  EXPECT_FALSE(found->schedules) << "nobody says so";
}

TEST_F(FindingAnAccount, GoesOnToTheWellKnownAddress) {
  transport.on("PROPFIND https://h.example/web", 200, "<html/>");
  transport.on("PROPFIND https://h.example/.well-known/caldav",
               HttpResponse{207, {}, principalPage("/p/ann/"), "https://h.example/dav/"});
  serves("https://h.example");
  ASSERT_TRUE(find("https://h.example/web"));
}

TEST_F(FindingAnAccount, GoesOnWhereNobodySaysWhoTheUserIs) {
  transport.on("PROPFIND https://h.example/", 207,
               page("<D:current-user-principal><D:unauthenticated/></D:current-user-principal>"));
  transport.on("PROPFIND https://h.example/.well-known/caldav", 207, principalPage("/p/ann/"));
  serves("https://h.example");
  ASSERT_TRUE(find("https://h.example/"));
}

TEST_F(FindingAnAccount, FollowsTheRecordsOfAMailDomain) {
  records["_caldavs._tcp"] = {{"dav1.example.org", 443, "/start"}, {"dav2.example.org", 8443, ""}};
  transport.on("PROPFIND https://dav1.example.org:443/start", refusal(Trouble::kUnreachable, "It is down."));
  transport.on("PROPFIND https://dav2.example.org:8443/.well-known/caldav", 207, principalPage("/p/ann/"));
  serves("https://dav2.example.org:8443");
  const auto found = find("ann@example.org");
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_EQ(found->principal, "https://dav2.example.org:8443/p/ann/");
  EXPECT_THAT(lookedUp, Contains("_caldavs._tcp.example.org"));
  EXPECT_EQ(transport.asked.at(0).url, "https://example.org/.well-known/caldav") << "before the records";
}

TEST_F(FindingAnAccount, EndsAtTheRoot) {
  transport.on("PROPFIND https://example.org/", 207, principalPage("/p/ann/"));
  serves("https://example.org");
  ASSERT_TRUE(find("ann@example.org"));
}

TEST_F(FindingAnAccount, SaysWhatEachPlaceGave) {
  transport.on("PROPFIND https://h.example/a", 500);
  transport.on("PROPFIND https://h.example/", 200, "<html/>");
  const auto found = find("https://ann:secret@h.example/a?token=secret");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().trouble, Trouble::kNotFound);
  EXPECT_THAT(found.error().message, HasSubstr("https://h.example/a"));
  EXPECT_THAT(found.error().message, HasSubstr("https://h.example/.well-known/caldav: it is not there (404)."));
  EXPECT_THAT(found.error().message, HasSubstr("https://h.example/: what answers there is no calendar server."));
  EXPECT_THAT(found.error().message, Not(HasSubstr("secret")));
}

TEST_F(FindingAnAccount, TellsOfThePasswordRatherThanOfOtherPlaces) {
  transport.on("PROPFIND https://h.example/a", 401);
  const auto found = find("https://h.example/a");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().trouble, Trouble::kUnauthorized);
  EXPECT_EQ(transport.asked.size(), 1U) << "who does not take the password is not asked again and again";
}

TEST_F(FindingAnAccount, EndsAtOnceWithoutAPassword) {
  transport.on("PROPFIND https://h.example/a", refusal(Trouble::kNoSecret, "The command failed."));
  const auto found = find("https://h.example/a");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().trouble, Trouble::kNoSecret);
  EXPECT_EQ(found.error().message, "The command failed.");
  EXPECT_EQ(transport.asked.size(), 1U);
}

TEST_F(FindingAnAccount, IsOutOfReachWhereNothingAnswers) {
  for (const char* path : {"/a", "/.well-known/caldav", "/"}) {
    transport.on("PROPFIND https://h.example" + std::string(path), refusal(Trouble::kUnreachable, "It is down."));
  }
  EXPECT_EQ(find("https://h.example/a").error().trouble, Trouble::kUnreachable);
}

// Who gets the password.

TEST_F(FindingAnAccount, NamesAServerBelowTheDomainThatARedirectLeadsTo) {
  transport.on("PROPFIND https://example.org/.well-known/caldav",
               HttpResponse{401, {}, "", "https://dav.example.org/x"});
  transport.on("PROPFIND https://dav.example.org/x", 207, principalPage("/p/ann/"));
  serves("https://dav.example.org");
  EXPECT_TRUE(find("ann@example.org"));
}

TEST_F(FindingAnAccount, NamesNobodyElse) {
  for (const char* target : {"https://dav.example.net/x", "http://dav.example.org/x", "https://evilexample.org/x"}) {
    ScriptedTransport fresh;
    fresh.on("PROPFIND https://example.org/.well-known/caldav", HttpResponse{401, {}, "", target});
    fresh.on("PROPFIND " + std::string(target), 207, principalPage("/p/ann/"));
    const auto found = findAccount(fresh, "ann@example.org", {});
    ASSERT_FALSE(found) << target;
    EXPECT_EQ(found.error().trouble, Trouble::kUnauthorized);
    EXPECT_THAT(found.error().message, HasSubstr(std::string("leads to ") + target));
    for (const HttpRequest& request : fresh.asked) { EXPECT_NE(request.url, target); }
  }
}

TEST_F(FindingAnAccount, AsksNoServerThatRecordsNameElsewhere) {
  records["_caldavs._tcp"] = {{"dav.example.net", 443, ""}};
  records["_caldav._tcp"] = {{"dav.example.org", 80, ""}};
  const auto found = find("ann@example.org");
  ASSERT_FALSE(found);
  EXPECT_THAT(found.error().message, HasSubstr("https://dav.example.net:443/.well-known/caldav"));
  EXPECT_THAT(found.error().message, HasSubstr("http://dav.example.org:80/.well-known/caldav"));
  for (const std::string& url : askedUrls()) { EXPECT_THAT(url, HasSubstr("https://example.org/")); }
}

TEST_F(FindingAnAccount, AsksNoPrincipalAndTakesNoHomeElsewhere) {
  transport.on("PROPFIND https://h.example/", 207, principalPage("https://other.example/p/ann/"));
  EXPECT_FALSE(find("https://h.example/"));
  for (const std::string& url : askedUrls()) { EXPECT_THAT(url, HasSubstr("https://h.example/")); }
  transport.on("PROPFIND https://i.example/", 207, principalPage("/p/ann/"));
  transport.on("PROPFIND https://i.example/p/ann/", 207, homePage("https://other.example/c/ann/"));
  EXPECT_FALSE(find("https://i.example/"));
}

TEST_F(FindingAnAccount, TakesAHomeOnAnotherHostOfTheDomain) {
  transport.on("PROPFIND https://example.org/", 207, principalPage("https://dav.example.org/p/ann/"));
  transport.on("PROPFIND https://dav.example.org/p/ann/", 207, homePage("https://cal.example.org/ann/"));
  const auto found = find("https://example.org/");
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_EQ(found->principal, "https://dav.example.org/p/ann/");
  EXPECT_THAT(found->homes, ElementsAre("https://cal.example.org/ann/"));
}

TEST_F(FindingAnAccount, LooksForNoRecordsOfAPortOrOfThisMachine) {
  EXPECT_FALSE(find("https://h.example:8443/"));
  EXPECT_FALSE(find("http://127.0.0.1:5232/"));
  EXPECT_FALSE(find("http://localhost/"));
  EXPECT_THAT(lookedUp, IsEmpty());
}

TEST_F(FindingAnAccount, TakesNoAddressThatIsNone) {
  for (const char* address : {"", "@", "ann@", "ftp://h.example/", "https://", "a b"}) {
    EXPECT_FALSE(find(address)) << address;
  }
  EXPECT_THAT(transport.asked, IsEmpty());
}

TEST(FindingAnAccountInMemory, WorksFromAnyOfItsAddresses) {
  MemoryServer server;
  const std::string work = server.addCalendar("work");
  for (const std::string& address : {MemoryServer::address(""), MemoryServer::principal(), MemoryServer::home(), work,
                                     std::string("ann@memory.example")}) {
    const auto found = findAccount(server, address, {});
    ASSERT_TRUE(found) << address << ": " << found.error().message;
    EXPECT_EQ(found->principal, MemoryServer::principal());
    EXPECT_THAT(found->homes, ElementsAre(MemoryServer::home()));
    EXPECT_FALSE(found->schedules);
  }
}

}  // namespace
}  // namespace orlocal::accounts
