/*
 * Checks that a Text component built from a JSON template takes its settings, and that values it
 * cannot read or that are out of range leave the defaults in place. Registration comes first, then
 * the template is parsed and instantiated, and the getters of the resulting components are
 * compared. An unknown font and an unreadable colour must also reach the console with the name of
 * the object.
 */
#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/content/text_registration.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

class TextTemplateTest : public testing_support::RuntimeTest {};

TEST_F(TextTemplateTest, TextsReadTheirSettingsAndIgnoreBadValues) {
  RegisterTextComponents();
  // The root holds good values, "Odd" a wrong one in each field it sets, and "Faded" a colour with
  // five hex digits.
  auto tpl = ObjectTemplate::Parse("Label", R"({"name": "Label", "components": [
      {"type": "Text", "fields": {"text": "Play", "font": "DejaVuSans", "fontSize": 36,
        "fontStyle": 1, "alignment": 4, "lineSpacing": 1.5, "richText": false, "bestFit": true,
        "minSize": 12, "maxSize": 48, "horizontalOverflow": 1, "verticalOverflow": 1,
        "color": "#FF000080", "raycastTarget": false}}],
      "children": [{"name": "Odd", "components": [{"type": "Text", "fields": {
        "font": "Missing", "fontSize": -3, "alignment": 9, "fontStyle": "bold",
        "color": [1, "x", 0], "lineSpacing": "wide"}}]},
        {"name": "Faded", "components": [{"type": "Text", "fields": {"color": "#FF000"}}]}]})");
  ASSERT_TRUE(tpl);
  GameObject* go = tpl->Instantiate(true);
  auto* t = go->GetComponent<Text>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(), "Play");
  EXPECT_EQ(t->font(), Fonts::Default());
  EXPECT_EQ(t->fontSize(), 36);
  // Enum settings are given as numbers: 1 is Bold here and 4 is MiddleCenter below, while the
  // string "bold" on "Odd" is refused.
  EXPECT_EQ(t->fontStyle(), FontStyle::Bold);
  EXPECT_EQ(t->alignment(), TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(t->lineSpacing(), 1.5f);
  EXPECT_FALSE(t->supportRichText());
  EXPECT_TRUE(t->resizeTextForBestFit());
  EXPECT_EQ(t->resizeTextMinSize(), 12);
  EXPECT_EQ(t->resizeTextMaxSize(), 48);
  EXPECT_EQ(t->horizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->verticalOverflow(), VerticalWrapMode::Overflow);
  // Eight hex digits read as red, green, blue, alpha: the last pair, 80, is 128.
  EXPECT_EQ(Color32::FromColor(t->color()), Color32(255, 0, 0, 128));
  EXPECT_FALSE(t->raycastTarget);

  auto* odd = go->Find("Odd")->GetComponent<Text>();
  // A fresh Text supplies the expected values, so the checks still hold if a default changes.
  Text defaults;
  EXPECT_EQ(odd->font(), Fonts::Default());
  EXPECT_EQ(odd->fontSize(), defaults.fontSize());
  EXPECT_EQ(odd->alignment(), defaults.alignment());
  EXPECT_EQ(odd->fontStyle(), defaults.fontStyle());
  // One bad element drops the whole colour: the 0 after "x" is not kept either.
  EXPECT_EQ(odd->color(), Color::White());
  EXPECT_FLOAT_EQ(odd->lineSpacing(), 1);
  EXPECT_TRUE(console->Contains("Font \"Missing\" not found for \"Odd\""));
  // A colour text that does not read is reported, and the text stays white.
  EXPECT_EQ(go->Find("Faded")->GetComponent<Text>()->color(), Color::White());
  EXPECT_TRUE(console->ContainsSubstring("colour \"#FF000\" on \"Faded\""));
}

}  // namespace
