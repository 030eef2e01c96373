#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
struct Registry {
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<Graphic>> dirtyGraphics;
  std::vector<Ref<Component>> watched;
  bool inPass = false;
};
Registry& Reg() {
  static Registry r;
  return r;
}

template <class T>
void Prune(std::vector<Ref<T>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<T>& r) { return !r; }), v.end());
}

uint64_t SignatureOf(Component* c) {
  if (auto* g = dynamic_cast<LayoutGroup*>(c)) return g->Signature();
  if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) return f->Signature();
  return 0;
}
uint64_t* StoredSignature(Component* c) {
  if (auto* g = dynamic_cast<LayoutGroup*>(c)) return &g->lastSignature();
  if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) return &f->lastSignature();
  return nullptr;
}
}  // namespace

void UISystem::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& rt = Runtime::Get();
  rt.AddSystem(Phase::Layout, [] { RunCanvasPass(); });
  rt.AddResetHook([] {
    Reg().canvases.clear();
    Reg().dirtyGraphics.clear();
    Reg().watched.clear();
    LayoutRebuilder::Clear();
  });
}

void UISystem::AddCanvas(Canvas* c) {
  auto& v = Reg().canvases;
  for (auto& r : v)
    if (r.Get() == c) return;
  v.emplace_back(c);
}

std::vector<Canvas*> UISystem::Canvases() {
  Prune(Reg().canvases);
  std::vector<Canvas*> out;
  for (auto& r : Reg().canvases) out.push_back(r.Get());
  return out;
}

void UISystem::MarkGraphicDirty(Graphic* g) { Reg().dirtyGraphics.emplace_back(g); }

void UISystem::AddWatched(Component* c) {
  auto& v = Reg().watched;
  for (auto& r : v)
    if (r.Get() == c) return;
  v.emplace_back(c);
}

std::vector<Component*> UISystem::Watched() {
  Prune(Reg().watched);
  std::vector<Component*> out;
  for (auto& r : Reg().watched) out.push_back(r.Get());
  return out;
}

void UISystem::RunCanvasPass() {
  auto& reg = Reg();
  if (reg.inPass) return;
  reg.inPass = true;
  // Root canvases follow the screen size.
  for (Canvas* c : Canvases())
    if (c->isActiveAndEnabled()) c->UpdateRootRect();

  // Layout: anything whose inputs changed since the last pass rebuilds.
  auto watched = Watched();
  for (Component* c : watched) {
    if (!c->isActiveAndEnabled()) continue;
    uint64_t* stored = StoredSignature(c);
    if (!stored) continue;
    uint64_t sig = SignatureOf(c);
    if (sig != *stored) {
      *stored = sig;
      if (auto* g = dynamic_cast<LayoutGroup*>(c))
        g->SetDirty();
      else if (auto* f = dynamic_cast<ContentSizeFitter*>(c))
        f->SetDirty();
    }
  }
  LayoutRebuilder::RebuildMarked();
  for (Component* c : watched) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (uint64_t* stored = StoredSignature(c)) *stored = SignatureOf(c);
  }

  // Selectables show their state.
  for (Component* c : Watched())
    if (auto* s = dynamic_cast<Selectable*>(c))
      if (s->isActiveAndEnabled()) s->RefreshTransition();

  // Meshes.
  for (int round = 0; round < 3 && !reg.dirtyGraphics.empty(); ++round) {
    std::vector<Ref<Graphic>> list;
    list.swap(reg.dirtyGraphics);
    for (auto& r : list)
      if (Graphic* g = r.Get())
        if (g->IsDirty() && g->isActiveAndEnabled()) g->Rebuild();
  }
  reg.inPass = false;
}

}  // namespace engine
