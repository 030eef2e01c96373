/*
 * Turns JSON trees into live game objects and can build part of a tree again from an object made
 * earlier. Parse checks the shape once, so Build can recurse without checking it again.
 * Instantiate and Copy share one order inside a runtime batch: build objects and components,
 * record their origins, resolve the pending references, then apply active flags, name and parent.
 * The origins table links each recorded object to its JSON node, which is what Copy looks up.
 */
#include "engine/content/object_template.h"

#include <unordered_map>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/text_markup.h"

namespace engine {
namespace {

// The root is depth 0, so 65 levels pass. The limit bounds the recursion of both Valid and Build.
constexpr size_t kMaxDepth = 64;

// One bad entry rejects the whole vector, so a result never mixes content and fallback.
Vec3 ReadVec3(const nlohmann::json& node, const char* key, Vec3 fallback) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() != 3) return fallback;
  for (const auto& v : *it) {
    if (!v.is_number()) return fallback;
  }
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// An object's name; the fallback when it is missing or is not text (content is outside
// input, and nlohmann's value() would throw).
std::string NameOf(const nlohmann::json& node, const std::string& fallback) {
  auto it = node.find("name");
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The tree's shape; `badNames` counts the objects whose name is not text.
bool Valid(const nlohmann::json& node, size_t depth, size_t* badNames) {
  if (!node.is_object() || depth > kMaxDepth) return false;
  if (auto it = node.find("name"); it != node.end() && !it->is_string()) ++*badNames;
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) return false;
    for (const auto& child : *it) {
      if (!Valid(child, depth + 1, badNames)) return false;
    }
  }
  if (auto it = node.find("components"); it != node.end() && !it->is_array()) return false;
  return true;
}

// Where each live object of a template came from, for copies. Entries of destroyed objects
// are dropped as the table grows, and all of them on a runtime reset.
struct Origin {
  // The table is keyed by address, which a later object may reuse; the token tells whether the
  // recorded object still exists.
  std::weak_ptr<LifeToken> alive;
  // Keeps the template alive, because node points into its JSON tree.
  std::shared_ptr<const ObjectTemplate> source;
  const nlohmann::json* node = nullptr;
  std::string path;  // from the template's root
  Ref<GameObject> instanceRoot;
};

std::unordered_map<const GameObject*, Origin>& Origins() {
  static std::unordered_map<const GameObject*, Origin> origins;
  // Runs once, on the first call, so the reset hook is added a single time.
  static bool hooked = [] {
    Runtime::Get().AddResetHook([] { Origins().clear(); });
    return true;
  }();
  (void)hooked;
  return origins;
}

struct BuildState {
  std::shared_ptr<const ObjectTemplate> source;  // none: nothing is recorded
  // Each object with its JSON node and path, parents before their children.
  std::vector<std::pair<GameObject*, std::pair<const nlohmann::json*, std::string>>> made;
};

void Record(const BuildState& state, GameObject* instanceRoot) {
  if (!state.source) return;
  auto& origins = Origins();
  static size_t sinceSweep = 0;
  sinceSweep += state.made.size();
  // A sweep walks the whole table, so it waits until more objects were added than the table holds:
  // with 10000 entries, the 10001st addition since the last sweep triggers it. Small tables wait
  // for 4097.
  if (sinceSweep > 4096 && sinceSweep > origins.size()) {
    std::erase_if(origins, [](const auto& entry) {
      // A token can be held elsewhere after its object has died, so its flag is checked as well.
      return entry.second.alive.expired() || !entry.second.alive.lock()->alive;
    });
    sinceSweep = 0;
  }
  // Assignment replaces a stale entry left at a reused address.
  for (const auto& [object, where] : state.made)
    origins[object] = {object->Token(), state.source, where.first, where.second, instanceRoot};
}

GameObject* Build(const nlohmann::json& node, GameObject* parent, TemplateContext& context,
                  std::vector<std::pair<GameObject*, bool>>& activeFlags, BuildState& state,
                  const std::string& path) {
  const std::string name = NameOf(node, "GameObject");
  GameObject* object = GameObject::Create(name, parent);
  // Only the outermost call finds this empty, so root is the top of the tree being built.
  if (context.root == nullptr) context.root = object;
  if (state.source) state.made.push_back({object, {&node, path}});
  Transform* t = object->transform();
  t->SetLocalPosition(ReadVec3(node, "position", {}));
  t->SetLocalEulerAngles(ReadVec3(node, "rotation", {}));
  t->SetLocalScale(ReadVec3(node, "scale", {1, 1, 1}));
  // A missing or non-boolean flag counts as active. It is only noted here and applied by the
  // caller after references are resolved. The top object is entry 0.
  activeFlags.emplace_back(object, !node.contains("active") || !node["active"].is_boolean() ||
                                       node["active"].get<bool>());
  if (auto it = node.find("children"); it != node.end()) {
    // Paths omit the root's own name: a child of the root is "Body", and its child is "Body/Icon".
    for (const auto& child : *it) {
      const std::string childName = NameOf(child, "GameObject");
      Build(child, object, context, activeFlags, state,
            path.empty() ? childName : path + "/" + childName);
    }
  }
  if (auto it = node.find("components"); it != node.end()) {
    // Set after the children are built, since their own calls overwrite it.
    context.objectPath = path;
    for (const auto& entry : *it) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
      const std::string type = entry["type"].get<std::string>();
      static const nlohmann::json kNoFields = nlohmann::json::object();
      const nlohmann::json& fields =
          entry.contains("fields") && entry["fields"].is_object() ? entry["fields"] : kNoFields;
      // An unknown type is logged and the object is kept without that component.
      if (ComponentRegistry::Create(type, *object, fields, context) == nullptr) {
        Console::Error("Template " + name + ": unknown component " + type);
      }
    }
  }
  return object;
}

}  // namespace

namespace template_detail {

std::optional<Color> ColorText(const std::string& text, const TemplateContext& context) {
  if (auto c = TryParseHtmlColor(text)) return c;
  // The template's root has an empty path, so its name is shown instead.
  std::string where = context.objectPath;
  if (where.empty() && context.root != nullptr) where = context.root->name();
  Console::Error("Template " + context.templateName + ": colour \"" + text + "\" on \"" + where +
                 "\" is not #RRGGBB or #RRGGBBAA; the default stays");
  return std::nullopt;
}

}  // namespace template_detail

GameObject* TemplateContext::Find(const std::string& path) const {
  if (root == nullptr) return nullptr;
  // A copied part. With partPath "Body/Icon", the path "Body/Icon/Glow" is looked up as "Glow"
  // inside the copy. "Body/Icon2" shares the prefix but has no slash after it, so it goes to the
  // original's instance. An empty partPath means the whole template was copied and every path
  // stays inside the copy.
  if (instanceRoot != nullptr || !partPath.empty()) {
    if (path == partPath) return root;
    if (partPath.empty()) return root->Find(path);
    if (path.size() > partPath.size() && path.compare(0, partPath.size(), partPath) == 0 &&
        path[partPath.size()] == '/')
      return root->Find(path.substr(partPath.size() + 1));
    if (instanceRoot == nullptr) return nullptr;
    return path.empty() ? instanceRoot : instanceRoot->Find(path);
  }
  return path.empty() ? root : root->Find(path);
}

std::map<std::string, ComponentRegistry::Entry>& ComponentRegistry::Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

void ComponentRegistry::Register(const std::string& type, Factory factory, Binder binder) {
  // Registering a type again replaces its earlier entry.
  Entries()[type] = {std::move(factory), std::move(binder)};
}

bool ComponentRegistry::Has(const std::string& type) { return Entries().count(type) > 0; }

Component* ComponentRegistry::Create(const std::string& type, GameObject& object,
                                     const nlohmann::json& fields, TemplateContext& context) {
  auto it = Entries().find(type);
  if (it == Entries().end()) return nullptr;
  Component* component = it->second.factory(object);
  // The binder may add to context.pending, so references are not yet set when this returns.
  if (component != nullptr && it->second.binder) it->second.binder(*component, fields, context);
  return component;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& name,
                                                      const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  size_t badNames = 0;
  if (json.is_discarded() || !Valid(json, 0, &badNames)) {
    Console::Error("Bad template " + name);
    return nullptr;
  }
  if (badNames > 0) {
    Console::Error("Template " + name + ": " + std::to_string(badNames) +
                   " objects whose name is not text get a default name");
  }
  auto result = std::make_shared<ObjectTemplate>();
  result->name = NameOf(json, name);
  // Moved only after the name was read. Origins keep pointers into this tree, so it must not be
  // changed once objects have been made from it.
  result->root = std::move(json);
  return result;
}

GameObject* ObjectTemplate::Instantiate(bool active, GameObject* parent,
                                        bool worldPositionStays) const {
  // Built inside a batch and inactive at the top, so every field and reference is in place
  // before any hook runs.
  Runtime::Get().BeginBatch();
  TemplateContext context;
  context.templateName = name;
  std::vector<std::pair<GameObject*, bool>> activeFlags;
  // A template not owned by a shared_ptr gives none here; its objects are then not recorded and
  // Copy refuses them.
  BuildState state{weak_from_this().lock(), {}};
  GameObject* copy = Build(root, nullptr, context, activeFlags, state, "");
  Record(state, copy);
  copy->SetActive(false);
  // These closures hold addresses of component fields and of the local context, so they must run
  // before this function returns.
  for (auto& resolve : context.pending) resolve();
  // Entry 0 is the top object, whose state comes from the caller's argument and not from the
  // template.
  for (size_t i = 1; i < activeFlags.size(); ++i) {
    activeFlags[i].first->SetActive(activeFlags[i].second);
  }
  copy->SetName(name);
  if (parent != nullptr) copy->SetParent(parent, worldPositionStays);
  copy->SetActive(active);
  Runtime::Get().EndBatch();
  return copy;
}

GameObject* ObjectTemplate::Copy(const GameObject* original, GameObject* parent) {
  auto& origins = Origins();
  auto it = original ? origins.find(original) : origins.end();
  if (it == origins.end() || it->second.alive.expired() || !it->second.node) {
    Console::Error("Copy: \"" + (original ? original->name() : std::string()) +
                   "\" was not made from a template");
    return nullptr;
  }
  // Its source pointer also keeps the node alive during the build.
  const Origin origin = it->second;  // the table may grow below
  Runtime::Get().BeginBatch();
  TemplateContext context;
  context.partPath = origin.path;
  context.instanceRoot = origin.instanceRoot.Get();
  if (origin.source) context.templateName = origin.source->name;
  std::vector<std::pair<GameObject*, bool>> activeFlags;
  BuildState state{origin.source, {}};
  // Starting from the original's path keeps the recorded paths relative to the template's root, so
  // a copy can itself be copied.
  GameObject* copy = Build(*origin.node, nullptr, context, activeFlags, state, origin.path);
  // The original's instance root is recorded, not the new object, so a copy of this copy resolves
  // outside paths in that same instance.
  Record(state, origin.instanceRoot.Get());
  copy->SetActive(false);
  for (auto& resolve : context.pending) resolve();
  for (size_t i = 1; i < activeFlags.size(); ++i)
    activeFlags[i].first->SetActive(activeFlags[i].second);
  // Name and active flag come from the live original, which may have changed since it was built;
  // transforms and fields come from the template.
  copy->SetName(original->name());
  if (parent != nullptr) copy->SetParent(parent, false);
  copy->SetActive(original->activeSelf());
  Runtime::Get().EndBatch();
  return copy;
}

}  // namespace engine
