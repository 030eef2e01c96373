/*
 * Keeps lists of live interface components and brings them up to date in one pass during the
 * runtime's Layout phase. Components enter through AddCanvas, AddWatched and MarkGraphicDirty,
 * which only record them; RunCanvasPass does the work. Its order matters: root rectangles first,
 * then layout that depends on them, then selectable states, and meshes last, so that they are
 * built from the final layout.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
// A registered component; its own flag says it is in the registry already.
template <class T>
struct Registered {
  Ref<T> ref;
};

struct Registry {
  std::vector<Registered<Canvas>> canvases;
  std::vector<Registered<LayoutGroup>> groups;
  std::vector<Registered<ContentSizeFitter>> fitters;
  std::vector<Registered<Selectable>> selectables;
  // May hold the same graphic more than once, as MarkGraphicDirty does not look for duplicates.
  std::vector<Ref<Graphic>> dirtyGraphics;
  std::vector<Ref<Graphic>> rebuilding;  // the list being rebuilt; its memory is reused
  bool inPass = false;
};
Registry& Reg() {
  static Registry r;
  return r;
}

// Entries whose component is gone leave.
template <class T>
void Prune(std::vector<Registered<T>>& v) {
  std::erase_if(v, [](const Registered<T>& r) { return !r.ref; });
}

template <class T>
void Register(std::vector<Registered<T>>& v, T* c, bool& flag) {
  // The flag sits on the component, so a repeated registration is turned away without searching
  // the list.
  if (flag) return;
  flag = true;
  v.push_back({Ref<T>(c)});
}

// A change to the plain fields of a group or fitter marks its layout.
template <class T>
void CheckFields(std::vector<Registered<T>>& v) {
  // Indexing with a fresh size check keeps the loop valid even if SetDirty leads to a registration
  // that grows the vector.
  for (size_t i = 0; i < v.size(); ++i) {
    T* c = v[i].ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // The signature stands for the component's fields, and comparing it with the stored one finds
    // plain assignments that called no setter. Inactive components are skipped with their old
    // signature kept, so a change made meanwhile is noticed once they are active again.
    const uint64_t sig = c->Signature();
    if (sig == c->lastSignature()) continue;
    c->lastSignature() = sig;
    c->SetDirty();
  }
}
}  // namespace

// Later calls do nothing, so the pass and the reset hook are added once.
void UISystem::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& rt = Runtime::Get();
  rt.AddSystem(Phase::Layout, [] { RunCanvasPass(); });
  rt.AddResetHook([] {
    auto& reg = Reg();
    reg.canvases.clear();
    reg.groups.clear();
    reg.fitters.clear();
    reg.selectables.clear();
    reg.dirtyGraphics.clear();
    LayoutRebuilder::Clear();
  });
}

void UISystem::AddCanvas(Canvas* c) {
  if (c) Register(Reg().canvases, c, c->registered_);
}

// Pruning first means the result holds no null entries. The same holds for Watched.
std::vector<Canvas*> UISystem::Canvases() {
  Prune(Reg().canvases);
  std::vector<Canvas*> out;
  for (auto& r : Reg().canvases) out.push_back(r.ref.Get());
  return out;
}

void UISystem::MarkGraphicDirty(Graphic* g) { Reg().dirtyGraphics.emplace_back(g); }

// The casts are tested independently, so a component enters each list whose type it matches.
void UISystem::AddWatched(Component* c) {
  auto& reg = Reg();
  if (auto* g = ComponentCast<LayoutGroup>(c)) Register(reg.groups, g, g->watched_);
  if (auto* f = ComponentCast<ContentSizeFitter>(c)) Register(reg.fitters, f, f->watched_);
  if (auto* s = ComponentCast<Selectable>(c)) Register(reg.selectables, s, s->watched_);
}

std::vector<Component*> UISystem::Watched() {
  auto& reg = Reg();
  Prune(reg.groups);
  Prune(reg.fitters);
  Prune(reg.selectables);
  std::vector<Component*> out;
  for (auto& r : reg.groups) out.push_back(r.ref.Get());
  for (auto& r : reg.fitters) out.push_back(r.ref.Get());
  for (auto& r : reg.selectables) out.push_back(r.ref.Get());
  return out;
}

void UISystem::RunCanvasPass() {
  auto& reg = Reg();
  // A call made from within the pass, for example by a rebuild, returns at once instead of
  // changing the lists in use.
  if (reg.inPass) return;
  reg.inPass = true;
  Prune(reg.canvases);
  Prune(reg.groups);
  Prune(reg.fitters);
  Prune(reg.selectables);

  // Root canvases follow the screen size.
  for (size_t i = 0; i < reg.canvases.size(); ++i)
    if (Canvas* c = reg.canvases[i].ref.Get())
      if (c->isActiveAndEnabled()) c->UpdateRootRect();

  // Layout: what was marked since the last pass, and groups whose fields changed.
  CheckFields(reg.groups);
  CheckFields(reg.fitters);
  // Runs after both field checks, so groups and fitters they have just marked are laid out in this
  // same pass.
  LayoutRebuilder::RebuildMarked();

  // Selectables show their state (canvas groups above them may have changed).
  for (size_t i = 0; i < reg.selectables.size(); ++i)
    if (Selectable* s = reg.selectables[i].ref.Get())
      if (s->isActiveAndEnabled()) s->RefreshTransition();

  // Meshes.
  for (int round = 0; round < 3 && !reg.dirtyGraphics.empty(); ++round) {
    // After the swap, graphics marked during Rebuild go into the other, empty list and not the one
    // being walked. They get the next round; after three rounds, whatever is left waits for the
    // next pass, so graphics that keep marking each other cannot hang it.
    reg.rebuilding.swap(reg.dirtyGraphics);
    for (auto& r : reg.rebuilding)
      if (Graphic* g = r.Get())
        if (g->IsDirty() && g->isActiveAndEnabled()) g->Rebuild();
    // Must be empty before the next swap, or old entries would return as dirty ones. Clearing
    // keeps the capacity for reuse.
    reg.rebuilding.clear();
  }
  reg.inPass = false;
}

}  // namespace engine
