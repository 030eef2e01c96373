#pragma once
// Rows of the side modes and of the reward boxes: yearly event windows, events and their
// levels, calendar and login bonus, challenges, missing-item quests, missions, limit missions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/date_time.h"
#include "foundation/game_define.h"
#include "foundation/reward_item.h"
#include "foundation/table_cells.h"
#include "foundation/table_text.h"

namespace game {

// Reward boxes --------------------------------------------------------------------------------

// A box of the collection album's progress bar.
struct CollectBoxData : RewardCells {
  TableText ID;
  int32_t mStart = 0;
  int32_t mTarget = 0;
  int32_t mBox = 0;  // picture number
  TableText NextID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mStart", mStart);
    v("mTarget", mTarget);
    v("mBox", mBox);
    RewardFields(v);
    v("NextID", NextID);
  }
};

// A found-items progress box of a box group.
struct FindBoxData : RewardCells {
  TableText ID;
  int32_t Group = 0;
  int32_t mStart = 0;
  int32_t mTarget = 0;
  int32_t mBox = 0;
  TableText NextID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Group", Group);
    v("mStart", mStart);
    v("mTarget", mTarget);
    v("mBox", mBox);
    RewardFields(v);
    v("NextID", NextID);
  }
};

// A cat-mode progress box.
struct CatProgressBoxData : RewardCells {
  TableText ID;
  int32_t mStart = 0;
  int32_t mTarget = 0;
  TableText NextID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mStart", mStart);
    v("mTarget", mTarget);
    v("NextID", NextID);
    RewardFields(v);
  }
};

// A box of an event (listed in the event's mRewards).
struct EventBoxData : RewardCells {
  TableText ID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    RewardFields(v);
  }
};

// A calendar progress box; a group's boxes are sorted by mBox.
struct DailyBoxData : RewardCells {
  TableText ID;
  int32_t Group = 0;
  int32_t mBox = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Group", Group);
    v("mBox", mBox);
    RewardFields(v);
  }
};

// One day of a seven-day login bonus group, shown in ascending mSort.
struct DailyBonusData : RewardCells {
  TableText ID;
  int32_t Group = 0;
  int32_t mSort = 0;
  int32_t mBox = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Group", Group);
    v("mSort", mSort);
    v("mBox", mBox);
    RewardFields(v);
  }
};

// The reward of a missing-item quest step, also of a finished limit mission.
struct MissingRewardData : RewardCells {
  TableText ID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    RewardFields(v);
  }
};

// A daily mission with its reward.
struct MissionData : RewardCells {
  TableText ID;
  int32_t GroupID = 0;  // the mission set
  int32_t mMissionType = 0;
  TableText TextID;  // text key of its description
  int32_t Target = 0;
  int32_t mBox = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("GroupID", GroupID);
    v("mMissionType", mMissionType);
    v("TextID", TextID);
    v("Target", Target);
    v("mBox", mBox);
    RewardFields(v);
  }

  MissionType CurMissionType() const { return static_cast<MissionType>(mMissionType); }
};

// Events --------------------------------------------------------------------------------------

// A yearly window in which an event runs: given once in some year, it repeats every year. A
// window may cross New Year (20 December to 5 January). A window whose start or end cannot be
// read is never running.
struct EventTimeTriggerData {
  TableText TimeID;
  TableText StartTime;  // "dd/MM/yyyy HH:mm:ss"
  TableText EndTime;
  int32_t mPage = 0;   // the event slot (menu page)
  int32_t IsLoop = 0;  // 1: the slot's windows repeat
  TableText eventid;

  template <class V>
  void Fields(V& v) {
    v("TimeID", TimeID);
    v("StartTime", StartTime);
    v("EndTime", EndTime);
    v("mPage", mPage);
    v("IsLoop", IsLoop);
    v("eventid", eventid);
  }

  // The parsed texts; the earliest (start) or latest (end) date when a text cannot be read,
  // which is logged once.
  engine::DateTime StartDateTime();
  engine::DateTime EndDateTime();

  bool IsInTime(engine::DateTime curtime);
  // The window's next start at or after curtime, and the time until then (never negative).
  engine::TimeSpan DeltaStartTime(engine::DateTime curtime);
  engine::DateTime GetNextStartTime(engine::DateTime curtime);
  // The end of the occurrence running at curtime; otherwise the end moved into curtime's year.
  engine::DateTime GetEndTime(engine::DateTime curtime);

 private:
  bool Readable();

  engine::DateTime mStartDateTime = engine::DateTime::MinValue();
  engine::DateTime mEndDateTime = engine::DateTime::MaxValue();
  bool mStartRead = false, mEndRead = false;  // parsed, or failed and logged
  bool mStartBad = false, mEndBad = false;
};

// A timed event.
struct EventData {
  TableText ID;
  TableText mPageName;
  int32_t mThemeType = 0;  // its levels are the "EventLevelData" group of this theme
  TableText mPic;
  TableText mPicNew;
  TableText mTitle;
  TableText mDec;
  TableText mDecColor;  // "r#g#b", 0 to 255
  int32_t mAllLevel = 0;
  TableText mLevelCountStr;  // target count of each level in turn
  int32_t Param1 = 0;          // minutes for 3 stars
  int32_t Param2 = 0;          // minutes for 2 stars
  int32_t Param3 = 0;
  TableText mResID;
  TableText mRewards;  // EventBoxData ids in box order

  // The window the event runs in now; set by the event controller.
  std::shared_ptr<EventTimeTriggerData> curTime;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mPageName", mPageName);
    v("mThemeType", mThemeType);
    v("mPic", mPic);
    v("mPicNew", mPicNew);
    v("mTitle", mTitle);
    v("mDec", mDec);
    v("mDecColor", mDecColor);
    v("mAllLevel", mAllLevel);
    v("mLevelCountStr", mLevelCountStr);
    v("Param1", Param1);
    v("Param2", Param2);
    v("Param3", Param3);
    v("mResID", mResID);
    v("mRewards", mRewards);
  }

  EventTheme ThemeType() const { return static_cast<EventTheme>(mThemeType); }
  std::string MapPic() const { return mPic + ".png"; }
  std::string MapPicNew() const { return mPicNew + ".png"; }
  // The target of level `level` (from 0); 5 beyond the list and for a part that is no number.
  int32_t GetLevelTarget(int32_t level);
  // White when the cell has fewer than three numbers.
  engine::Color GetDecColor();
  // ID and the start text of curTime as "{0}_{1}" (an empty start while curTime is unset).
  std::string popName() const;
  // The box id at `index`; empty beyond the list.
  std::string GetRewardID(int32_t index);

 private:
  std::optional<std::vector<int32_t>> mLevelTarget;
  std::optional<engine::Color> mdeccolorList;
  std::optional<std::vector<std::string>> mRewardIDs;
};

// One sub-level of an event theme.
struct EventLevelData {
  TableText ID;
  int32_t Theme = 0;
  TableText MapName;
  TableText mMapAsset;
  TableText mSceneAsset;
  TableText mFindItemsAsset;
  TableText mFindDataAsset;
  TableText mSceneOtherAsset;  // may be empty

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Theme", Theme);
    v("MapName", MapName);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("mSceneOtherAsset", mSceneOtherAsset);
  }

  EventTheme GetThemeType() const { return static_cast<EventTheme>(Theme); }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  std::string SceneAsset() const { return mSceneAsset + ".prefab"; }
  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  std::string FindDataAsset() const { return mFindDataAsset + ".json"; }
  // Empty when the cell is empty.
  std::string SceneOtherAsset() const;
  // Kept on the record: layout, items, map, scene, extra scene when set.
  const std::vector<std::string>& GetAssetNames();

 private:
  std::vector<std::string> assetnames;
};

// Calendar and challenges ---------------------------------------------------------------------

// The level of one calendar day; a month's rows in table order are its days 1, 2, 3 ...
struct DailyLevelData {
  TableText ID;
  int32_t mMonth = 0;
  int32_t mDay = 0;
  int32_t mDailyType = 0;
  int32_t limitTime = 0;  // seconds
  int32_t targetFindCount = 0;
  TableText MapName;
  TableText mTitle;
  TableText mFindName;
  TableText mRuleDec;
  int32_t mSameName = 0;
  TableText mFindIcon;
  TableText mMapPic;
  TableText mPicRect;  // not read: these levels always show the whole picture
  TableText mTopPicRect;
  TableText mMapAsset;
  TableText mSceneAsset;
  TableText mFindItemsAsset;
  TableText mFindDataAsset;
  TableText mSceneOtherAsset;
  int32_t isGray = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mMonth", mMonth);
    v("mDay", mDay);
    v("mDailyType", mDailyType);
    v("limitTime", limitTime);
    v("targetFindCount", targetFindCount);
    v("MapName", MapName);
    v("mTitle", mTitle);
    v("mFindName", mFindName);
    v("mRuleDec", mRuleDec);
    v("mSameName", mSameName);
    v("mFindIcon", mFindIcon);
    v("mMapPic", mMapPic);
    v("mPicRect", mPicRect);
    v("mTopPicRect", mTopPicRect);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("mSceneOtherAsset", mSceneOtherAsset);
    v("isGray", isGray);
  }

  bool NeedGray() const { return isGray == 1; }
  bool NeedCalAllCount() const { return isGray != 1; }
  bool NeedSameName() const { return mSameName == 1; }
  DailyType GetDailyType() const { return static_cast<DailyType>(mDailyType); }
  std::string MapPic() const { return mMapPic + ".jpg"; }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  std::string SceneAsset() const { return mSceneAsset + ".prefab"; }
  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  std::string FindDataAsset() const { return mFindDataAsset + ".json"; }
  std::string SceneOtherAsset() const;
  PicRect GetPicRect() const { return PicRect::Whole(); }
  PicRect GetTopPicRect();
  std::vector<std::string> GetAssetNames() const;

 private:
  std::optional<PicRect> mTopPicSize;
};

// One level of a challenge series.
struct ChallengeData {
  TableText ID;
  int32_t Group = 0;  // the series (ChallengeType)
  int32_t limitTime = 0;
  int32_t targetFindCount = 0;
  TableText MapName;
  TableText mMapPic;
  TableText mPicRect;  // not read
  TableText mMapAsset;
  TableText mSceneAsset;
  TableText mFindItemsAsset;
  TableText mFindDataAsset;
  TableText mSceneOtherAsset;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Group", Group);
    v("limitTime", limitTime);
    v("targetFindCount", targetFindCount);
    v("MapName", MapName);
    v("mMapPic", mMapPic);
    v("mPicRect", mPicRect);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("mSceneOtherAsset", mSceneOtherAsset);
  }

  ChallengeType GetChaType() const { return static_cast<ChallengeType>(Group); }
  std::string MapPic() const { return mMapPic + ".jpg"; }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  std::string SceneAsset() const { return mSceneAsset + ".prefab"; }
  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  std::string FindDataAsset() const { return mFindDataAsset + ".json"; }
  std::string SceneOtherAsset() const;
  PicRect GetPicRect() const { return PicRect::Whole(); }
  std::vector<std::string> GetAssetNames() const;
};

// A challenge series.
struct ChallengeTypeData {
  TableText ID;
  int32_t mChallengeType = 0;
  TableText mTitle;
  TableText mDec;
  TableText mFindName;
  TableText mRuleDec;
  TableText mFindIcon;
  TableText mPic;
  TableText mTitleIcon;
  TableText mTopbg;
  int32_t mLevelCount = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mChallengeType", mChallengeType);
    v("mTitle", mTitle);
    v("mDec", mDec);
    v("mFindName", mFindName);
    v("mRuleDec", mRuleDec);
    v("mFindIcon", mFindIcon);
    v("mPic", mPic);
    v("mTitleIcon", mTitleIcon);
    v("mTopbg", mTopbg);
    v("mLevelCount", mLevelCount);
  }

  std::string MapPic() const { return mPic + ".png"; }
  std::string TitleIcon() const { return mTitleIcon + ".png"; }
  std::string Topbg() const { return mTopbg + ".png"; }
  // Refills and returns the record's own list: the pictures not loaded yet.
  std::vector<std::string>& GetAssetNames();

 private:
  std::vector<std::string> assetnames;
};

// Quests and missions -------------------------------------------------------------------------

// A missing-item quest.
struct MissingData {
  TableText ID;
  TableText mFindItemsAsset;
  TableText mIcon;
  TableText mTitle;
  TableText mInfoDec;
  int32_t mStartlevel = 0;
  int32_t mDeltaNum = 0;
  int32_t mDayMax = 0;
  TableText mRewards;  // MissingRewardData ids, one per find in turn
  TableText NextID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mIcon", mIcon);
    v("mTitle", mTitle);
    v("mInfoDec", mInfoDec);
    v("mStartlevel", mStartlevel);
    v("mDeltaNum", mDeltaNum);
    v("mDayMax", mDayMax);
    v("mRewards", mRewards);
    v("NextID", NextID);
  }

  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  // The reward id at `index`; the first beyond the list; empty when the cell is empty.
  std::string GetRewardID(int32_t index);

 private:
  std::optional<std::vector<std::string>> mRewardIDs;
};

// A limit mission offered on a classic level (Group is that level's id).
struct LimitMissionData {
  TableText ID;
  int32_t Group = 0;
  int32_t limitTime = 0;
  int32_t targetFindCount = 0;
  int32_t mMissionType = 0;
  TableText mTitle;
  TableText mDec;
  TableText mFindName;
  TableText mRuleDec;
  TableText mPopPic;
  TableText mRewardId;  // MissingRewardData paid when finished
  TableText MapName;
  TableText mMapAsset;
  TableText mSceneAsset;
  TableText mFindItemsAsset;
  TableText mFindDataAsset;
  TableText mSceneOtherAsset;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Group", Group);
    v("limitTime", limitTime);
    v("targetFindCount", targetFindCount);
    v("mMissionType", mMissionType);
    v("mTitle", mTitle);
    v("mDec", mDec);
    v("mFindName", mFindName);
    v("mRuleDec", mRuleDec);
    v("mPopPic", mPopPic);
    v("mRewardId", mRewardId);
    v("MapName", MapName);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("mSceneOtherAsset", mSceneOtherAsset);
  }

  LimitMissionType GetMissionType() const { return static_cast<LimitMissionType>(mMissionType); }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  std::string SceneAsset() const { return mSceneAsset + ".prefab"; }
  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  std::string FindDataAsset() const { return mFindDataAsset + ".json"; }
  std::string SceneOtherAsset() const;
  std::string PopPic() const { return mPopPic + ".png"; }
  // PopPic when not loaded, else empty.
  std::string GetPopPicAsset() const;
  std::vector<std::string> GetAssetNames() const;
};

}  // namespace game
