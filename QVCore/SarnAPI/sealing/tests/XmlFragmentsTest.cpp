#include <gtest/gtest.h>

#include "sealing/XmlFragments.h"

namespace sarn::core::sealing {
namespace {

TEST(XmlFragments, AttributeEscaping) {
  EXPECT_EQ(EscapeXmlAttribute("2.0"), "2.0");
  EXPECT_EQ(EscapeXmlAttribute("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
}

TEST(XmlFragments, OneWellFormedElementIsTaken) {
  for (const char* text : {"<Demo/>", "  <Demo lang=\"06\"/>\r\n", "<Pv otp='1' pin=\"2\"></Pv>",
                           "<Demo><Pi ms=\"E\" name=\"A &amp; B &#65; &#x42;\"/><Pa co=\"x\">&lt;text&gt;</Pa></Demo>",
                           "<a:b x.y-z=\"1\" >t > u</a:b >", "<D><D><D/></D></D>"}) {
    EXPECT_TRUE(IsOneWellFormedElement(text)) << text;
  }
}

TEST(XmlFragments, AnythingElseIsRefused) {
  for (const char* text : {"", "   ", "text", "<Demo/><Pv/>", "<Demo/>tail", "<Demo>", "<Demo></Pv>",
                           "<Demo><Pi></Demo></Pi>", "<!DOCTYPE x><Demo/>", "<?xml version=\"1.0\"?><Demo/>",
                           "<Demo><!-- c --></Demo>", "<Demo><![CDATA[x]]></Demo>", "<Demo a=1/>",
                           "<Demo a=\"1\"b=\"2\"/>", "<Demo a=\"1\" a=\"2\"/>", "<Demo a=\"<\"/>",
                           "<Demo>&nbsp;</Demo>", "<Demo>a & b</Demo>", "<Demo>&#;</Demo>", "<Demo>&#xZ;</Demo>",
                           "<1Demo/>", "<Demo a=\"x/>", "<Demo>\x01</Demo>", "</Demo>"}) {
    EXPECT_FALSE(IsOneWellFormedElement(text)) << text;
  }
}

TEST(XmlFragments, DeepNestingNeedsNoRecursion) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  for (int i = 0; i < 20000; ++i) deep += "</a>";
  EXPECT_TRUE(IsOneWellFormedElement(deep));
  EXPECT_FALSE(IsOneWellFormedElement(deep.substr(0, deep.size() - 1)));
}

}  // namespace
}  // namespace sarn::core::sealing
