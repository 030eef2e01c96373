/*
 * Checks the text and transform setters of ExpandMethod on live engine objects. Each test starts
 * from cleared data and a label whose Text carries a template font, so a later font change can be
 * traced to the setter. The text tests move the localization service from absent, to present
 * without a font, to loaded, because the setter without a font argument picks the font from that
 * state. The last test covers single-axis position writes and reparenting.
 */
#include "foundation/expand_method.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data_manager.h"
#include "foundation/localization_manager.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

class ExpandMethodTest : public testing_support::StoreTest {
 protected:
  void SetUp() override {
    // The store is set up before the data is cleared, and TearDown runs in reverse: data goes
    // while the store still stands.
    WithStore::SetUp();
    DataManager::ClearAllData();
    templateFont = engine::Font::Load("TemplateFont", engine::Fonts::FontDir() + "/DejaVuSans.ttf");
    ASSERT_TRUE(templateFont);
    auto* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::RectTransform>();
    text = go->AddComponent<engine::Text>();
    text->SetFont(templateFont);
  }
  void TearDown() override {
    DataManager::ClearAllData();
    WithStore::TearDown();
  }
  engine::FontPtr templateFont;
  engine::Text* text = nullptr;
};

TEST_F(ExpandMethodTest, TextKeepsTheTemplateFontUntilALanguageFontIsLoaded) {
  ExpandMethod::SetText(text, "Hello");
  EXPECT_EQ(text->text(), "Hello");
  EXPECT_EQ(text->font(), templateFont);
  EXPECT_FALSE(LocalizationManager::ExitInstance());  // setting a text makes no service

  LocalizationManager::Instance();  // the service exists, still without a font
  ExpandMethod::SetText(text, "Again");
  EXPECT_EQ(text->font(), templateFont);

  // The callback has run by the time LoadLanguage returns, so the flag is checked without stepping
  // a frame.
  bool done = false;
  LocalizationManager::Instance()->LoadLanguage(LocalizationType::en, [&] { done = true; });
  ASSERT_TRUE(done);
  ExpandMethod::SetText(text, "Now");
  EXPECT_EQ(text->text(), "Now");
  EXPECT_EQ(text->font(), LocalizationManager::BuiltinFont());
  EXPECT_EQ(text->font()->name(), "Localization/en/Baloo2-SemiBold");
  // A null text must be accepted; the test passes by reaching its end.
  ExpandMethod::SetText(nullptr, "ignored");
}

// Stands for a marked-up text: a source string and the text it drives.
struct MarkedUpText {
  // The setter under test needs just these two functions: SetText takes the source, TextComponent
  // gives the text whose font is changed. No common base class is involved.
  void SetText(const std::string& value) { source = value; }
  engine::Text* TextComponent() const { return driven; }
  std::string source;
  engine::Text* driven = nullptr;
};

TEST_F(ExpandMethodTest, MarkedUpTextGetsItsSourceAndItsTextTheFont) {
  MarkedUpText rich;
  rich.driven = text;
  ExpandMethod::SetText(&rich, "<color=#ff0000>x</color>");
  EXPECT_EQ(rich.source, "<color=#ff0000>x</color>");
  EXPECT_EQ(text->font(), templateFont);
  bool done = false;
  LocalizationManager::Instance()->LoadDefaultLanguage([&] { done = true; });
  ASSERT_TRUE(done);
  ExpandMethod::SetText(&rich, "y");
  EXPECT_EQ(text->font(), LocalizationManager::BuiltinFont());
  rich.driven = nullptr;
  ExpandMethod::SetText(&rich, "z");  // no text driven: only the source
  EXPECT_EQ(rich.source, "z");
}

TEST_F(ExpandMethodTest, ExplicitFontOnlyWhenSetAndDifferent) {
  // A null font means "leave the font alone", not "remove it".
  ExpandMethod::SetText(text, "a", nullptr);
  EXPECT_EQ(text->font(), templateFont);
  // One frame finishes the pending rebuild, so a dirty flag seen afterwards can come only from the
  // calls below.
  Frames(1);
  EXPECT_FALSE(text->IsDirty());
  ExpandMethod::SetText(text, "a", templateFont);  // same text, same font: nothing to rebuild
  EXPECT_FALSE(text->IsDirty());
  ExpandMethod::SetText(text, "c", templateFont);  // same font: the text alone changes
  EXPECT_EQ(text->text(), "c");
  EXPECT_EQ(text->font(), templateFont);
  auto other = engine::Fonts::Default();
  ExpandMethod::SetText(text, "b", other);
  EXPECT_EQ(text->font(), other);
  EXPECT_EQ(text->text(), "b");
}

TEST_F(ExpandMethodTest, PlacementSetters) {
  auto* parent = engine::GameObject::Create("Parent");
  // The parent is moved and scaled so that both show in the final check: a child at local zero
  // lands on the parent's own (5, 5, 5), whatever the scale.
  parent->transform()->SetLocalPosition({5, 5, 5});
  parent->transform()->SetLocalScale({3, 3, 3});
  auto* child = engine::GameObject::Create("Child");
  engine::Transform* t = child->transform();
  t->SetLocalPosition({1, 2, 3});
  // Each axis setter must keep the other two values: (1, 2, 3) becomes (9, 2, 3), then (9, 8, 7).
  ExpandMethod::SetLocalPosX(t, 9);
  EXPECT_EQ(t->localPosition(), engine::Vec3(9, 2, 3));
  ExpandMethod::SetLocalPosY(t, 8);
  ExpandMethod::SetLocalPosZ(t, 7);
  EXPECT_EQ(t->localPosition(), engine::Vec3(9, 8, 7));

  // Scale and rotation are set off their neutral values first, otherwise the reset in ResetParent
  // would not be visible.
  t->SetLocalScale({2, 2, 2});
  t->SetLocalEulerAngles({0, 0, 45});
  ExpandMethod::ResetParent(t, parent->transform());
  EXPECT_EQ(t->parent(), parent->transform());
  EXPECT_EQ(t->localScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(t->localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(t->localEulerAngles(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(t->position(), engine::Vec3(5, 5, 5));
}

}  // namespace
}  // namespace game
