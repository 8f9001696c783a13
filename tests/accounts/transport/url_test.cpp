#include "accounts/transport/url.h"

#include <gtest/gtest.h>

namespace orlocal::accounts {
namespace {

TEST(UrlOrigin, IsSmallAndWithoutTheOwnPort) {
  EXPECT_EQ(originOf("HTTPS://Dav.Example.ORG/a"), "https://dav.example.org");
  EXPECT_EQ(originOf("https://dav.example.org:443"), "https://dav.example.org");
  EXPECT_EQ(originOf("http://dav.example.org:80/"), "http://dav.example.org");
  EXPECT_EQ(originOf("http://dav.example.org:443/"), "http://dav.example.org:443");
  EXPECT_EQ(originOf("https://ann:se:cr@et@dav.example.org:8443?x#y"), "https://dav.example.org:8443");
  EXPECT_EQ(originOf("http://[::1]:5232/a"), "http://[::1]:5232");
  EXPECT_EQ(originOf("http://[2001:DB8::1]"), "http://[2001:db8::1]");
}

TEST(UrlOrigin, IsNoneForWhatIsNoAddressOrMayBeReadInTwoWays) {
  for (const char* url :
       {"", "dav.example.org", "ftp://dav.example.org/", "file:///etc/passwd", "https://", "https:///path",
        "https:/one", "https://a b/", "https://good.example\\@bad.example/", "https://good%2ebad/", "https://host:0/",
        "https://host:65536/", "https://host:12x/", "https://host:-1/", "https://[::1/", "https://[]/", "https://a\nb/",
        "mailto:ann@example.org"}) {
    EXPECT_EQ(originOf(url), std::nullopt) << url;
  }
}

TEST(UrlHost, IsWithoutPortAndBrackets) {
  EXPECT_EQ(hostOf("https://ann@DAV.example.org:8443/a"), "dav.example.org");
  EXPECT_EQ(hostOf("http://[::1]:5232/"), "::1");
  EXPECT_EQ(hostOf("/path"), "");
}

TEST(UrlPath, IsAsWrittenWithItsQuery) {
  EXPECT_EQ(pathOf("https://h/a%2Fb/?q=1#f"), "/a%2Fb/?q=1");
  EXPECT_EQ(pathOf("https://h"), "/");
  EXPECT_EQ(pathOf("/a/b"), "/a/b");
}

TEST(UrlShown, HasNoUserPasswordQueryOrFragment) {
  EXPECT_EQ(withoutUser("https://ann:secret@h:1/a?b#c"), "https://h:1/a?b");
  EXPECT_EQ(shownUrl("https://ann:secret@h:1/a?token=secret#c"), "https://h:1/a");
  EXPECT_EQ(shownUrl("https://ann:sec/ret@h/a"), "https://h/a");
  EXPECT_EQ(shownUrl("https://ann:sec#r?t@h/a"), "https://h/a");
  EXPECT_EQ(shownUrl("https://h/ann@example.org/a"), "https://h/ann@example.org/a");
  EXPECT_EQ(shownUrl("ann:secret@h/a"), "h/a");
  EXPECT_EQ(shownUrl("ftp://ann:secret@h/a"), "ftp://h/a");
  EXPECT_EQ(shownUrl("ann@example.org"), "ann@example.org");
}

struct Reference {
  const char* base;
  const char* reference;
  const char* result;
};
constexpr Reference kReferences[] = {
    {"https://h/cal/ann/", "/cal/ann/a.ics", "https://h/cal/ann/a.ics"},
    {"https://h:81/cal/ann/", "UP%3Alow.ics", "https://h:81/cal/ann/UP%3Alow.ics"},
    {"https://h/cal/ann/", "UP:low.ics", "https://h/cal/ann/UP:low.ics"},
    {"https://h/cal/ann/", "https://other/x", "https://other/x"},
    {"https://h/cal/ann/", "HTTPS://ann:secret@other/x", "HTTPS://other/x"},
    {"https://h/cal/ann/", "//other/x", "https://other/x"},
    {"https://ann:secret@h/cal/ann", "b", "https://h/cal/b"},
    {"https://h", "b", "https://h/b"},
    {"https://h", "", "https://h/"},
    {"https://h/a/b?q", "", "https://h/a/b?q"},
    {"https://h/a/b?q", "?r", "https://h/a/b?r"},
    {"https://h/a/b/", "../c", "https://h/a/c"},
    {"https://h/a/b/", "./c/.", "https://h/a/b/c/"},
    {"https://h/a/", "/../../x/../y", "https://h/y"},
    {"https://h/a/", "/cal/sp a@b+c&d.ics", "https://h/cal/sp a@b+c&d.ics"},
    {"https://h/a/", "/cal/no#1.ics", "https://h/cal/no%231.ics"},
    {"https://h/a/", "http%3A//127.0.0.1%3A8080/a/b%2520c", "http://127.0.0.1:8080/a/b%20c"},
    {"https://h/a/", "/a%2Fb/%2e%2e/c", "https://h/a%2Fb/%2e%2e/c"},
    {"https://h/a/b?x=/y/z", "c", "https://h/a/c"},
};

TEST(UrlReference, IsResolvedAndStaysAsWritten) {
  for (const auto& [base, reference, result] : kReferences) {
    EXPECT_EQ(resolved(base, reference), result) << reference;
  }
}

TEST(UrlReference, GivesWhatStandsForItself) {
  for (const auto& [base, reference, result] : kReferences) {
    EXPECT_EQ(resolved(base, resolved(base, reference)), result);
  }
}

TEST(UrlInAList, StaysOverTlsAtItsOwnHost) {
  EXPECT_EQ(listedUrl("https://h:8443/a/", "http://h/cal/a.ics"), "https://h:8443/cal/a.ics");
  EXPECT_EQ(listedUrl("https://h/a/", "http://H:80/cal/"), "https://h/cal/");
  EXPECT_EQ(listedUrl("https://h/a/", "http://other/cal/"), "http://other/cal/");
  EXPECT_EQ(listedUrl("http://h/a/", "http://h:81/cal/"), "http://h:81/cal/");
  EXPECT_EQ(listedUrl("https://h/a/", "b"), "https://h/a/b");
}

TEST(UrlPathComparison, TakesAllSpellingsOfAnItemForOne) {
  const auto same = [](std::string_view left, std::string_view right) {
    EXPECT_EQ(comparablePath(left), comparablePath(right)) << left << " and " << right;
  };
  same("/cal/a%40b.ics", "/cal/a@b.ics");
  same("/cal/a%2Bb.ics", "/cal/a+b.ics");
  same("/cal/a%2bb.ics", "/cal/a+b.ics");
  same("/cal/UP%3Alow.ics", "/cal/UP:low.ics");
  same("/cal/sp a@b+c&d.ics", "/cal/sp%20a%40b%2Bc%26d.ics");
  same("/cal/ann", "/cal/ann/");
  same("/cal//ann/./x/../", "/cal/ann");
  same("/cal/%7Eann/", "/cal/~ann/");
  same("/cal/gr\xC3\xBCn.ics", "/cal/gr%c3%bcn.ics");
  same("https://h/cal/ann/", "/cal/ann");
  same("https://h", "/");
  same("/cal/what%3F.ics", "/cal/what?.ics");
}

TEST(UrlPathComparison, KeepsApartWhatIsNotTheSame) {
  const auto other = [](std::string_view left, std::string_view right) {
    EXPECT_NE(comparablePath(left), comparablePath(right)) << left << " and " << right;
  };
  other("/cal/a%2Fb.ics", "/cal/a/b.ics");
  other("/cal/A.ics", "/cal/a.ics");
  other("/cal/a%2540b.ics", "/cal/a%40b.ics");
  other("/cal/a b.ics", "/cal/a+b.ics");
  other("/cal/100%.ics", "/cal/100.ics");
}

TEST(UrlPathComparison, LeavesItsOwnOutcomeAlone) {
  for (const char* path : {"/cal/a%2Fb.ics", "/cal/sp a@b+c&d.ics", "/100%/%zz/%4", "/cal/..%2f", ""}) {
    EXPECT_EQ(comparablePath(comparablePath(path)), comparablePath(path)) << path;
  }
}

TEST(UrlSegment, HasOnlyUnreservedCharactersLeft) {
  EXPECT_EQ(encodedSegment("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(encodedSegment("a/b @+\xC3\xBC%"), "a%2Fb%20%40%2B%C3%BC%25");
  EXPECT_EQ(decoded(encodedSegment("a/b @+\xC3\xBC%41")), "a/b @+\xC3\xBC%41");
}

TEST(UrlToSend, HasNothingInItThatNoAddressHas) {
  EXPECT_EQ(sendable("/a%20b/c d@e+f&g\xC3\xBC\r\n"), "/a%20b/c%20d@e+f&g%C3%BC%0D%0A");
}

}  // namespace
}  // namespace orlocal::accounts
