/*
 * Ties the type names used in templates to the component classes that implement them. The strings
 * must match the "type" values in the template data, so renaming one means changing that data too.
 */
#include "gameplay/gameplay_registration.h"

#include "engine/content/object_template.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/select_circle_item.h"
#include "gameplay/special_item.h"
#include "gameplay/special_items_res_info.h"

namespace game {

void RegisterGameplayComponents() {
  engine::ComponentRegistry::Register<Item>("Item");
  engine::ComponentRegistry::Register<SpecialItem>("SpecialItem");
  engine::ComponentRegistry::Register<ItemsResInfo>("ItemsResInfo");
  engine::ComponentRegistry::Register<SpecialItemsResInfo>("SpecialItemsResInfo");
  engine::ComponentRegistry::Register<SelectCircleItem>("SelectCircleItem");
}

}  // namespace game
