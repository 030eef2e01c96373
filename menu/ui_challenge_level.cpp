/*
 * Builds the level list of one challenge kind. ShowUI stores the kind, collects its rows, requests
 * the header pictures, reads the stored progress and then sets up the recycling list, whose rows
 * OnInitItem fills in pairs. The kind and progress must be set before the text and the rows, which
 * read both. Pictures arrive through a callback and are checked against the kind shown at that
 * moment.
 */
#include "menu/ui_challenge_level.h"

#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "engine/data/format.h"
#include "engine/world/assets.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "menu/challenge_game_item.h"

namespace game {

namespace {

engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

UIChallengeLevel::KindStyle UIChallengeLevel::StyleOf(int32_t kind) {
  if (kind == static_cast<int32_t>(ChallengeType::Cat))
    return {"{0}/<color=#F5BCF9>{1}</color>", Rgb(249, 183, 255), Rgb(171, 80, 220)};
  if (kind == static_cast<int32_t>(ChallengeType::Ghost))
    return {"{0}/<color=#CDE2F9>{1}</color>", Rgb(165, 212, 255), Rgb(53, 118, 227)};
  // Every kind other than Cat and Ghost gets this green style.
  return {"{0}/<color=#DCFAC8>{1}</color>", Rgb(204, 244, 179), Rgb(64, 127, 59)};
}

void UIChallengeLevel::Start() {
  if (BackBtn) BackBtn->onClick.AddListener([this] { ClickBack(); });
}

void UIChallengeLevel::ShowUI() {
  // Without a kind from an earlier call there is nothing to show, so the panel stays as it is.
  if (mchallange) ShowUI(mchallange);
}

void UIChallengeLevel::ShowUI(std::shared_ptr<ChallengeTypeData> kind) {
  if (!kind) return;
  UIBase::ShowUI();
  mchallange = std::move(kind);
  allChallangeData.clear();
  if (const RowList<ChallengeData>* rows =
          DataManager::GetChallengeDataByGroupId(mchallange->mChallengeType))
    allChallangeData.assign(rows->begin(), rows->end());
  // The header images stay off until their pictures arrive, so no old or blank texture shows
  // meanwhile.
  if (TopBgImage) TopBgImage->SetEnabled(false);
  if (TopIcon) TopIcon->SetEnabled(false);
  LoadHeader(TopBgImage.Get(), mchallange->Topbg());
  LoadHeader(TopIcon.Get(), mchallange->TitleIcon());
  // Always one more than half the count, rounded down: 9 levels give 5 rows with one empty cell,
  // 10 give 6 rows with both cells of the last one empty.
  MaxDoubelCount = mchallange->mLevelCount / 2 + 1;
  curLevel = ChallengeGameItem::StoredProgress(*mchallange);
  UpdateTextStyle();
  if (curMapWrapCon) {
    MapItems = curMapWrapCon->InitWarp<ChallengeUIDoubleItem>(
        MaxDoubelCount, [this](int32_t w, int32_t r) { OnInitItem(w, r); }, false);
    curMapWrapCon->ResetPos(true);
    curMapWrapCon->SetMaxAreaSize(curMapWrapCon->MaxAreaSize + 300);
    // Aims one row above the next level's own row, to keep some finished levels in view: level
    // index 7 is in row 3, so the target is 2. Indexes 0 and 1 give row 0.
    curMapWrapCon->SetToPos(curLevel / 2 - (curLevel > 1 ? 1 : 0));
  }
  // Asks for the next level's bundles as soon as the list opens. With all levels done, or no table
  // row for the next one, the index is out of range and nothing is requested.
  if (curLevel >= 0 && curLevel < static_cast<int32_t>(allChallangeData.size()))
    ResourcesManager::Instance()->CheckDownloadBundles(
        allChallangeData[static_cast<size_t>(curLevel)]->GetAssetNames(), true, nullptr);
}

void UIChallengeLevel::LoadHeader(engine::RawImage* image, const std::string& picture) {
  PictureManager* pictures = PictureManager::Instance();
  if (!image || !pictures) return;
  // The picture may come after the list is gone, so the callback holds Refs it can test instead of
  // raw pointers.
  engine::Ref<UIChallengeLevel> self(this);
  engine::Ref<engine::RawImage> target(image);
  pictures->LoadMapTexture(
      picture, [self, target, picture](PictureManager::TexturePtr tex, const std::string& name) {
        // A picture for another kind, or for a list already closed, is dropped.
        if (!tex || !self || !target || !self->mchallange || name != picture) return;
        if (name != self->mchallange->Topbg() && name != self->mchallange->TitleIcon()) return;
        if (tex->name.empty()) tex->name = name;
        // The image takes its texture by name, so the texture has to be registered under that name
        // first, unless this very one already is.
        if (engine::Assets::Textures().Find(tex->name) != tex)
          engine::Assets::Textures().Register(tex);
        target->SetTexture(tex->name);
        if (auto* rect = target->rectTransform())
          rect->SetSizeDelta({static_cast<float>(tex->width), static_cast<float>(tex->height)});
        target->SetEnabled(true);
      });
}

void UIChallengeLevel::UpdateTextStyle() {
  const KindStyle style = StyleOf(mchallange->mChallengeType);
  if (titleText) {
    ExpandMethod::SetText(titleText.Get(), StrDictionary::GetDictionaryString(mchallange->mTitle,
                                                                              mchallange->mTitle));
    titleText->SetColor(style.title);
  }
  if (titleOutline) titleOutline->effectColor = style.outline;
  const int32_t count = mchallange->mLevelCount;
  // curLevel counts from 0, so progress 4 of 10 reads 5/10; once all are done it stays at 10/10
  // instead of passing the count.
  const int32_t shown = curLevel < count ? curLevel + 1 : curLevel;
  if (LevelText) {
    ExpandMethod::SetText(LevelText.Get(), engine::Format(style.format, shown, count));
  }
}

void UIChallengeLevel::OnInitItem(int32_t wrapIndex, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= MaxDoubelCount) return;
  if (wrapIndex < 0 || wrapIndex >= static_cast<int32_t>(MapItems.size())) return;
  ChallengeUIDoubleItem* row = MapItems[static_cast<size_t>(wrapIndex)];
  if (!row) return;
  // A level is present when the kind counts it and the table has its row.
  auto level = [this](int32_t i) -> std::shared_ptr<ChallengeData> {
    if (i >= mchallange->mLevelCount || i >= static_cast<int32_t>(allChallangeData.size()))
      return nullptr;
    return allChallangeData[static_cast<size_t>(i)];
  };
  // Row 3 gets levels 6 and 7. The first index is passed as well, since either level may be null.
  row->UpdateInfo(level(2 * realIndex), level(2 * realIndex + 1), 2 * realIndex, curLevel);
}

void UIChallengeLevel::ClickBack() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIChallengeLevel::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) ClickBack();
}

}  // namespace game
