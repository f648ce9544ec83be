// The portal's binding tip before it goes into the page: formatting stays, anything that
// could run (scripts, event attributes, links that are no web links) goes, text stays text.
#include <gtest/gtest.h>

#include <string>

#include "shell/TipMarkup.h"

namespace ludorax {
namespace {

TEST(TipMarkup, KeepsFormattingAndDropsWhatCouldRun) {
  struct Case {
    const char* name;
    std::string tip;
    std::string cleaned;
  };
  const Case cases[] = {
      {"plain text", "绑定账号，游戏进度不丢失", "绑定账号，游戏进度不丢失"},
      {"formatting", "<b>绑定</b>送<font color=\"red\" size=\"9\">礼包</font><br/>",
       "<b>绑定</b>送<font color=\"red\">礼包</font><br>"},
      {"a script", "<script>view.loginbox()</script>ok<SCRIPT type=x>view.popmsggame()</SCRIPT>!", "ok!"},
      {"an unclosed script", "ok<script>view.loginbox()", "ok"},
      {"event attributes", "<b onclick=\"view.popmsggame()\" class=\"hot\">x</b><span OnMouseDown=go()>y</span>",
       "<b class=\"hot\">x</b><span>y</span>"},
      {"tags that are not kept", "<img src=x onerror=\"view.loginbox()\"><iframe src=\"file:///c:/\">in</iframe>z",
       "z"},
      {"web link", "<a href=\"https://portal.example/bind?a=1&amp;b=2\" onclick=\"view.close()\">go</a>",
       "<a href=\"https://portal.example/bind?a=1&amp;b=2\">go</a>"},
      {"script link", "<a href=\"javascript:view.loginbox()\">go</a><a href='file:///C:/x'>f</a>", "<a>go</a><a>f</a>"},
      {"entity-dressed script link", "<a href=\"&#106;avascript:view.loginbox()\">go</a>", "<a>go</a>"},
      {"stray brackets and ampersands", "1 < 2 & 3 > 2 &amp; <3", "1 &lt; 2 &amp; 3 &gt; 2 &amp; &lt;3"},
      {"a comment", "a<!-- <script>x</script> -->b", "ab"},
      {"an unclosed tag", "a<b onclick=\"view.close()", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cleaned, CleanTipMarkup(c.tip)) << c.name;
}

}  // namespace
}  // namespace ludorax
