/*
 * Turns small markup strings into styled runs, bytes into code points, and labels into placed
 * glyphs, and compares the results with values worked out by hand. The parser tests pass a string
 * and a base size in pixels, then read text, size, offset, colour and sprite from the runs. The
 * layout tests fill a UiText and give it to layoutText with a font of fixed proportions, so every
 * expected coordinate is simple arithmetic. Nothing is drawn, and the tests share no state.
 */
#include "platform/gfx/TextMarkup.h"

#include <gtest/gtest.h>

#include "platform/gfx/internal/TextLayout.h"

namespace cr {
namespace {

TEST(TextMarkup, LabelsOfTheBonusCoin) {
  // The base size is 40, so a result of 28 can only come from the size tag. The offset stays in em
  // and is not turned into pixels.
  auto runs = parseMarkup("<size=28px><voffset=-0.2em>Bonus Coins Collected", 40);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Bonus Coins Collected");
  EXPECT_FLOAT_EQ(runs[0].sizePx, 28);
  EXPECT_FLOAT_EQ(runs[0].voffsetEm, -0.2f);
  EXPECT_EQ(runs[0].sprite, -1);

  runs = parseMarkup("<size=36px>4.5", 40);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "4.5");
  EXPECT_FLOAT_EQ(runs[0].sizePx, 36);
  EXPECT_FLOAT_EQ(runs[0].voffsetEm, 0);
}

TEST(TextMarkup, SpriteTagIsARunOfItsOwn) {
  auto runs = parseMarkup("<sprite=16>", 30);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].sprite, 16);
  EXPECT_EQ(runs[0].text, "");
  EXPECT_FLOAT_EQ(runs[0].sizePx, 30);

  // The sprite splits the text in two, and the spaces on both sides of the tag stay with their
  // text.
  runs = parseMarkup("Lv <sprite index=3> ok", 20);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Lv ");
  EXPECT_EQ(runs[1].sprite, 3);
  EXPECT_EQ(runs[2].text, " ok");
}

TEST(TextMarkup, SizeForms) {
  // Relative forms count from the base size of 20: 150% and 1.5em both give 30, +4 gives 24 and -4
  // gives 16. Tag names and units are matched in either case.
  struct Case {
    const char* tag;
    float px;
  } cases[] = {{"<size=28px>", 28}, {"<size=28>", 28}, {"<size=150%>", 30}, {"<size=1.5em>", 30},
               {"<size=+4>", 24},   {"<size=-4>", 16}, {"<SIZE=12PX>", 12}};
  for (const Case& c : cases) {
    auto runs = parseMarkup(std::string(c.tag) + "x", 20);
    ASSERT_EQ(runs.size(), 1u) << c.tag;
    EXPECT_FLOAT_EQ(runs[0].sizePx, c.px) << c.tag;
  }
}

TEST(TextMarkup, ClosingTagsRestoreTheOuterStyle) {
  // A closing tag goes back to the style around it, not to the base: "d" returns to 10 and only
  // "e" returns to 20.
  auto runs = parseMarkup("a<size=10>b<size=5>c</size>d</size>e<voffset=2px>f</voffset>g", 20);
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_FLOAT_EQ(runs[0].sizePx, 20);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_FLOAT_EQ(runs[1].sizePx, 10);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_FLOAT_EQ(runs[2].sizePx, 5);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_FLOAT_EQ(runs[3].sizePx, 10);
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_FLOAT_EQ(runs[4].sizePx, 20);
  EXPECT_EQ(runs[5].text, "f");
  EXPECT_FLOAT_EQ(runs[5].voffsetEm, 0.1f);  // 2 px at 20 px
  EXPECT_EQ(runs[6].text, "g");
  EXPECT_FLOAT_EQ(runs[6].voffsetEm, 0);
  EXPECT_EQ(stripMarkup("a<size=10>b<size=5>c</size>d</size>e<voffset=2px>f</voffset>g"), "abcdefg");
}

TEST(TextMarkup, ColorsAndBreaks) {
  // The alpha byte 80 is 128 of 255. Text outside any colour tag has an empty colour, not white,
  // and the break becomes a newline inside its run, so there are three runs.
  auto runs = parseMarkup("<color=#FF000080>red</color><color=white>w</color>n<br>x", 20);
  ASSERT_EQ(runs.size(), 3u);
  ASSERT_TRUE(runs[0].color);
  EXPECT_FLOAT_EQ(runs[0].color->r, 1);
  EXPECT_FLOAT_EQ(runs[0].color->g, 0);
  EXPECT_NEAR(runs[0].color->a, 128 / 255.0f, 1e-6f);
  ASSERT_TRUE(runs[1].color);
  EXPECT_FLOAT_EQ(runs[1].color->b, 1);
  EXPECT_FALSE(runs[2].color);
  EXPECT_EQ(runs[2].text, "n\nx");
}

// What is not a tag we know is shown as typed.
TEST(TextMarkup, UnknownOrBrokenTagsStayLiteral) {
  const char* literal[] = {"a < b",      "<3 you",       "<size=big>x",   "<sprite=-1>",
                           "<unknown>x", "<color=#12>x", "<voffset=5%>x", "x<size=28px"};
  for (const char* s : literal) {
    auto runs = parseMarkup(s, 20);
    // The texts are joined before comparing, since a literal string may come back in more than one
    // run.
    std::string all;
    for (const auto& r : runs) all += r.text;
    EXPECT_EQ(all, s);
    for (const auto& r : runs) EXPECT_FLOAT_EQ(r.sizePx, 20) << s;
  }
  EXPECT_EQ(stripMarkup("<b>bold</b> <i>it</i>"), "bold it");
}

TEST(TextMarkup, Utf8Decoding) {
  EXPECT_EQ(decodeUtf8("Km/H é€"), U"Km/H é€");
  EXPECT_EQ(decodeUtf8("\xF0\x9F\x9A\x97"), U"\U0001F697");
  // Truncated sequence, stray continuation byte, overlong encoding.
  EXPECT_EQ(decodeUtf8("a\xE2\x82"), U"a\uFFFD\uFFFD");
  // Each bad byte gives one replacement character, and decoding goes on at the next byte, so the
  // "z" survives.
  EXPECT_EQ(decodeUtf8("\x80z"), U"\uFFFDz");
  EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
}

// Layout with a font whose glyphs are 10 px wide per 20 px size, to read positions exactly.
class TenPixelFont final : public GlyphMetrics {
 public:
  float advance(char32_t, float size) override { return size * 0.5f; }
  float ascender(float size) override { return size * 0.8f; }
  float descender(float size) override { return size * 0.2f; }
  float lineHeight(float size) override { return size * 1.25f; }
};

TEST(TextLayout, AlignsInsideTheRect) {
  TenPixelFont font;
  UiText label;
  label.text = "abcd";  // 40 px wide at 20 px
  label.fontSizePx = 20;
  label.rect = {100, 50, 200, 100};
  // The label is 40 px wide and one line of 25 px high. Centred it starts at 100 + (200 - 40) / 2
  // = 180 and its line at 50 + (100 - 25) / 2 = 87.5; y grows downwards.
  struct Case {
    TextAlign h;
    TextVAlign v;
    float x, baseline;
  } cases[] = {{TextAlign::Left, TextVAlign::Top, 100, 50 + 2.5f + 16},
               {TextAlign::Center, TextVAlign::Middle, 180, 50 + 37.5f + 2.5f + 16},
               {TextAlign::Right, TextVAlign::Bottom, 260, 150 - 25 + 2.5f + 16}};
  for (const Case& c : cases) {
    label.align = c.h;
    label.valign = c.v;
    TextLayout l = layoutText(label, font);
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x);
    EXPECT_FLOAT_EQ(l.glyphs[0].baselineY, c.baseline);
    EXPECT_FLOAT_EQ(l.glyphs[3].x, c.x + 30);
  }
}

TEST(TextLayout, WrapsAtSpacesAndAppliesOffsetAndSprites) {
  TenPixelFont font;
  UiText label;
  label.text = "aa bb cc";
  label.fontSizePx = 20;
  label.rect = {0, 0, 55, 200};
  label.valign = TextVAlign::Top;
  label.wrap = true;
  TextLayout l = layoutText(label, font);
  EXPECT_EQ(l.lines, 2);  // "aa bb" is 50 px and fits, "cc" goes below
  // Spaces take up width but give no glyph, so the six are letters and glyph 4 is the first "c".
  ASSERT_EQ(l.glyphs.size(), 6u);
  EXPECT_FLOAT_EQ(l.glyphs[4].x, 0);
  EXPECT_FLOAT_EQ(l.glyphs[4].baselineY - l.glyphs[0].baselineY, 25);
  EXPECT_FLOAT_EQ(l.width, 50);

  label.wrap = false;
  label.text = "<voffset=-0.5em>a<sprite=2>";
  l = layoutText(label, font);
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(l.glyphs[0].baselineY, 2.5f + 16 + 10);  // lowered by half of 20 px
  EXPECT_EQ(l.glyphs[1].sprite, 2);
  EXPECT_FLOAT_EQ(l.glyphs[1].x, 10);
  EXPECT_FLOAT_EQ(l.width, 30);  // a sprite is one em wide
}

// A counter too wide for its box shrinks as a whole instead of breaking between digits; one that
// fits keeps its size.
TEST(TextLayout, ShrinkToFitKeepsANumberOnOneLine) {
  TenPixelFont font;
  UiText label;
  label.fontSizePx = 20;
  label.rect = {0, 0, 40, 100};
  label.wrap = true;
  label.shrinkToFit = true;
  label.text = "999,999";  // 70 px at 20 px
  TextLayout l = layoutText(label, font);
  EXPECT_EQ(l.lines, 1);
  EXPECT_FLOAT_EQ(l.width, 40);
  // The size is scaled by box over text width, 40 / 70, giving about 11.4 px.
  EXPECT_FLOAT_EQ(l.glyphs[0].sizePx, 20 * 40.f / 70);
  label.text = "9999";  // 40 px: fits
  l = layoutText(label, font);
  EXPECT_EQ(l.lines, 1);
  EXPECT_FLOAT_EQ(l.glyphs[0].sizePx, 20);
  label.shrinkToFit = false;
  label.text = "999,999";
  EXPECT_EQ(layoutText(label, font).lines, 2) << "without it the number breaks";
}

}  // namespace
}  // namespace cr
