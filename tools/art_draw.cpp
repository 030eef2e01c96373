// The drawn half of the art tool: panel art, page backgrounds and map pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/art.h"

namespace tools::art {

namespace {

constexpr float kPi = 3.14159265f;

// Starts a sprite on a transparent canvas. The numbers after the size are the nine-slice border in
// the order left, bottom, right, top, so Button's 52, 56, 52, 48 means 56 at the bottom and 48 at
// the top.
Sprite Make(std::string name, int32_t w, int32_t h, int32_t l, int32_t b, int32_t r, int32_t t) {
  Sprite s;
  s.name = std::move(name);
  s.picture = Canvas(w, h);
  s.border[0] = l;
  s.border[1] = b;
  s.border[2] = r;
  s.border[3] = t;
  return s;
}

// A chunky button: a darker lip under a glossy body with an outline.
Sprite Button(const std::string& name, Rgba base) {
  // The border clears the 40-pixel corners: the left one ends at 4 + 40 = 44, inside 52. That
  // leaves a middle of 40 by 32 pixels to stretch.
  Sprite s = Make(name, 144, 136, 52, 56, 52, 48);
  Canvas& c = s.picture;
  // Painted from the back forwards: shadow down to y = 134, lip to 130, body to 120, so ten pixels
  // of lip and four of shadow stay in sight below.
  c.RoundRect(4, 14, 136, 120, 40, Solid(WithAlpha(Shade(base, 0.2f), 0.35f)));
  c.RoundRect(4, 10, 136, 120, 40, Solid(Shade(base, 0.62f)));
  c.RoundRect(4, 4, 136, 116, 40, Vertical(Shade(base, 1.35f), base, 4, 100));
  c.RoundRect(18, 12, 108, 40, 20, Solid({1, 1, 1, 0.3f}));
  c.RoundRectOutline(4, 4, 136, 126, 40, 4, Solid(Shade(base, 0.45f)));
  return s;
}

// Ten corners, 36 degrees apart, alternate between the two radii. y grows downwards, so the start
// at -90 degrees puts the first point straight up at (cx, cy - outer).
void Star(Canvas& c, float cx, float cy, float outer, float inner, const Paint& paint) {
  std::vector<float> xy;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  c.Polygon(xy, paint);
}

// Soft value noise in 0..1 for textures (hash lattice, smooth interpolation).
float Noise(uint64_t seed, float x, float y) {
  // Gives a lattice point the same value for the same seed, so neighbouring cells agree on their
  // shared corners. The cast through uint32_t makes negative coordinates wrap in a defined way,
  // and the low 16 bits become 0..1.
  auto hash = [seed](int32_t i, int32_t j) {
    uint64_t h = seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(i)) * 0x8DA6B343ull) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(j)) * 0xD8163841ull);
    h = (h ^ (h >> 13)) * 0x5BD1E995ull;
    return static_cast<float>((h ^ (h >> 15)) & 0xFFFF) / 65535.0f;
  };
  const int32_t i = static_cast<int32_t>(std::floor(x)), j = static_cast<int32_t>(std::floor(y));
  const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
  // The weights have zero slope at both cell edges, so the lattice does not show as creases: 0.25
  // becomes 0.156, 0.5 stays 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash(i, j), b = hash(i + 1, j), cc = hash(i, j + 1), d = hash(i + 1, j + 1);
  return (a + (b - a) * sx) + ((cc + (d - cc) * sx) - (a + (b - a) * sx)) * sy;
}

void Tree(Canvas& c, float x, float y, float size, Rgba leaf) {
  c.RoundRect(x - size * 0.09f, y - size * 0.5f, size * 0.18f, size * 0.55f, size * 0.05f,
              Solid(Hex("#7A4E2D")));
  c.Circle(x, y - size * 0.62f, size * 0.42f,
           Vertical(Shade(leaf, 1.25f), Shade(leaf, 0.75f), y - size, y - size * 0.25f));
  c.Circle(x - size * 0.12f, y - size * 0.74f, size * 0.14f, Solid({1, 1, 1, 0.18f}));
}

// (x, y) is the middle of the ground line. With size 100 the walls are 100 by 70, the eaves 124
// wide and the roof's peak 125 above the ground.
void House(Canvas& c, float x, float y, float size, Rgba wall, Rgba roof) {
  const float w = size, h = size * 0.7f;
  c.RoundRect(x - w / 2, y - h, w, h, size * 0.04f, Vertical(Shade(wall, 1.1f), wall, y - h, y));
  c.Polygon({x - w * 0.62f, y - h + 1, x, y - h - size * 0.55f, x + w * 0.62f, y - h + 1},
            Solid(roof));
  c.RoundRect(x - w * 0.12f, y - h * 0.55f, w * 0.24f, h * 0.55f, size * 0.04f,
              Solid(Hex("#6B3E22")));
  c.RoundRect(x - w * 0.4f, y - h * 0.8f, w * 0.2f, w * 0.2f, 2, Solid(Hex("#BDE7FF")));
  c.RoundRect(x + w * 0.2f, y - h * 0.8f, w * 0.2f, w * 0.2f, 2, Solid(Hex("#BDE7FF")));
}

}  // namespace

// Shapes in a sprite are listed back to front, since each paints over the earlier ones. Where a
// border is set it must reach past the rounded corners, or stretching would distort them: the rim
// of frame_box starts at 4 with radius 52, ends at 56 and so fits in 72. Four zeros mark a picture
// that is not sliced.
std::vector<Sprite> DrawPanelArt() {
  std::vector<Sprite> out;
  out.push_back(Button("btn_green", Hex("#4CC23A")));
  out.push_back(Button("btn_blue", Hex("#2E9BEA")));
  out.push_back(Button("btn_orange", Hex("#FF9A1F")));
  out.push_back(Button("btn_red", Hex("#EE4B3A")));
  out.push_back(Button("btn_purple", Hex("#9B57E3")));
  out.push_back(Button("btn_yellow", Hex("#FFC928")));

  {  // the round close button of every popup
    Sprite s = Make("btn_close", 112, 112, 0, 0, 0, 0);
    Canvas& c = s.picture;
    c.Circle(56, 60, 50, Solid(Hex("#9C2A1E")));
    c.Circle(56, 54, 50, Vertical(Hex("#FF7A63"), Hex("#E0392A"), 8, 100));
    c.Line(38, 36, 74, 72, 14, Solid({1, 1, 1, 1}));
    c.Line(74, 36, 38, 72, 14, Solid({1, 1, 1, 1}));
    out.push_back(std::move(s));
  }
  {  // the popup box: a wooden rim round a cream sheet
    Sprite s = Make("frame_box", 192, 192, 72, 72, 72, 72);
    Canvas& c = s.picture;
    c.RoundRect(4, 10, 184, 178, 52, Solid({0, 0, 0, 0.3f}));
    c.RoundRect(4, 4, 184, 178, 52, Vertical(Hex("#C98A4B"), Hex("#8E5A2B"), 4, 182));
    c.RoundRect(18, 18, 156, 150, 40, Vertical(Hex("#FFF8E8"), Hex("#FBE6C0"), 18, 168));
    c.RoundRectOutline(18, 18, 156, 150, 40, 3, Solid(Hex("#E4C08A")));
    out.push_back(std::move(s));
  }
  {  // a sunken well inside a box, for messages and lists
    Sprite s = Make("frame_inner", 96, 96, 36, 36, 36, 36);
    Canvas& c = s.picture;
    c.RoundRect(2, 2, 92, 92, 28, Solid(Hex("#F1D7A8")));
    c.RoundRect(2, 6, 92, 88, 26, Solid(Hex("#F8E6C4")));
    out.push_back(std::move(s));
  }
  {  // the title ribbon with folded tails
    // With top and bottom borders of zero the ribbon is sliced sideways, leaving 320 - 240 = 80
    // pixels in the middle; the tails and folds lie within the outer 120.
    Sprite s = Make("ribbon_red", 320, 128, 120, 0, 120, 0);
    Canvas& c = s.picture;
    c.Polygon({4, 40, 64, 40, 64, 116, 4, 116, 30, 78}, Solid(Hex("#A8281C")));
    c.Polygon({316, 40, 256, 40, 256, 116, 316, 116, 290, 78}, Solid(Hex("#A8281C")));
    // The fold triangles join the band's lower corners to the tails. The band comes later and
    // covers their top two pixels, which hides the seam.
    c.Polygon({44, 96, 64, 116, 64, 96}, Solid(Hex("#6E160E")));
    c.Polygon({276, 96, 256, 116, 256, 96}, Solid(Hex("#6E160E")));
    c.RoundRect(44, 8, 232, 90, 16, Vertical(Hex("#FF6A50"), Hex("#D8321F"), 8, 98));
    c.RoundRect(56, 14, 208, 22, 10, Solid({1, 1, 1, 0.25f}));
    out.push_back(std::move(s));
  }
  {  // progress bar well and fill
    // Top and bottom borders of 24 use up the full 48 pixels of height, so there is no middle row
    // and the bar stretches sideways from its 48-pixel middle.
    Sprite bg = Make("bar_bg", 96, 48, 24, 24, 24, 24);
    bg.picture.RoundRect(2, 2, 92, 44, 22, Solid(Hex("#5A3A22")));
    bg.picture.RoundRect(6, 8, 84, 34, 17, Solid(Hex("#3A2414")));
    out.push_back(std::move(bg));
    Sprite fill = Make("bar_fill", 96, 48, 24, 24, 24, 24);
    fill.picture.RoundRect(4, 6, 88, 38, 19, Vertical(Hex("#9BF06A"), Hex("#39B02A"), 6, 44));
    fill.picture.RoundRect(14, 10, 68, 10, 5, Solid({1, 1, 1, 0.4f}));
    out.push_back(std::move(fill));
  }
  {  // the bottom bar and its selected tab
    Sprite bar = Make("bar_bottom", 96, 240, 40, 40, 40, 60);
    bar.picture.RoundRect(0, 0, 96, 240, 36, Vertical(Hex("#4F8BF0"), Hex("#2346A8"), 0, 240));
    bar.picture.RoundRect(0, 0, 96, 10, 5, Solid({1, 1, 1, 0.45f}));
    out.push_back(std::move(bar));
    Sprite tab = Make("tab_select", 192, 192, 64, 64, 64, 64);
    tab.picture.RoundRect(6, 12, 180, 176, 48, Solid(Hex("#B8650F")));
    tab.picture.RoundRect(6, 6, 180, 176, 48, Vertical(Hex("#FFE27A"), Hex("#FFA51F"), 6, 182));
    tab.picture.RoundRect(24, 14, 144, 40, 20, Solid({1, 1, 1, 0.35f}));
    out.push_back(std::move(tab));
  }
  {  // red dot, white card, dark pill behind counters
    Sprite dot = Make("badge_dot", 48, 48, 0, 0, 0, 0);
    dot.picture.Circle(24, 24, 22, Solid({1, 1, 1, 1}));
    dot.picture.Circle(24, 24, 17, Vertical(Hex("#FF6B5A"), Hex("#E0281A"), 7, 41));
    out.push_back(std::move(dot));
    // A plain white disc that takes its colour from the image that shows it.
    Sprite disc = Make("dot_white", 48, 48, 0, 0, 0, 0);
    disc.picture.Circle(24, 24, 22, Solid({1, 1, 1, 1}));
    out.push_back(std::move(disc));
    Sprite card = Make("card_white", 128, 128, 48, 48, 48, 48);
    card.picture.RoundRect(4, 10, 120, 114, 36, Solid({0, 0, 0, 0.22f}));
    card.picture.RoundRect(4, 4, 120, 114, 36, Vertical(Hex("#FFFFFF"), Hex("#EEF3FA"), 4, 118));
    out.push_back(std::move(card));
    Sprite pill = Make("pill_dark", 192, 88, 44, 44, 44, 44);
    pill.picture.RoundRect(2, 4, 188, 80, 40, Solid({0, 0, 0, 0.45f}));
    pill.picture.RoundRectOutline(2, 4, 188, 80, 40, 3, Solid({1, 1, 1, 0.35f}));
    out.push_back(std::move(pill));
  }
  {  // the cloud cover's puffs: a day cloud and the cat mode's night cloud, drawn alike
    auto puffs = [](Canvas& c, Rgba top, Rgba bottom, Rgba rim, float glow) {
      // Bumps along the top over a flat-bottomed body; the shade under it first.
      static const float kBumps[][3] = {{70, 200, 66},  {150, 150, 92}, {250, 120, 112},
                                        {350, 140, 96}, {430, 190, 70}, {200, 210, 80},
                                        {310, 215, 84}, {110, 240, 60}, {400, 240, 58}};
      // Bumps hold x, y and radius. The shade is the same outline 14 pixels lower, so the lowest
      // one ends at 240 + 60 + 14 = 314, still inside the 320-pixel picture.
      for (const auto& b : kBumps) c.Circle(b[0], b[1] + 14, b[2], Solid(WithAlpha(rim, 0.35f)));
      c.RoundRect(20, 200, 472, 100, 50, Solid(WithAlpha(rim, 0.35f)));
      const Paint body = Vertical(top, bottom, 40, 300);
      for (const auto& b : kBumps) c.Circle(b[0], b[1], b[2], body);
      c.RoundRect(20, 186, 472, 100, 50, body);
      // A soft highlight on the upper bumps.
      c.Circle(236, 96, 44, Solid({1, 1, 1, glow}));
      c.Circle(146, 130, 30, Solid({1, 1, 1, glow * 0.8f}));
    };
    Sprite day = Make("cloud_day", 512, 320, 0, 0, 0, 0);
    puffs(day.picture, Hex("#FFFFFF"), Hex("#D2E4FF"), Hex("#7FA6E0"), 0.5f);
    out.push_back(std::move(day));
    Sprite night = Make("cloud_night", 512, 320, 0, 0, 0, 0);
    puffs(night.picture, Hex("#5B4A9E"), Hex("#2B2363"), Hex("#120E33"), 0.08f);
    Rng rng(7);
    for (int i = 0; i < 14; ++i)
      Star(night.picture, rng.Range(60, 450), rng.Range(120, 270), 7, 3,
           Solid({1, 0.95f, 0.7f, 0.8f}));
    out.push_back(std::move(night));
  }
  {  // the waiting spinner: twelve dots fading round a ring
    Sprite s = Make("spinner", 128, 128, 0, 0, 0, 0);
    for (int i = 0; i < 12; ++i) {
      // Starts at the top and goes clockwise in steps of 30 degrees, while alpha climbs from 0.15
      // to 1, so the brightest dot is the one just before the top.
      const float a = -kPi / 2 + static_cast<float>(i) * kPi / 6;
      s.picture.Circle(64 + 48 * std::cos(a), 64 + 48 * std::sin(a), 11,
                       Solid({1, 1, 1, 0.15f + 0.85f * static_cast<float>(i) / 11}));
    }
    out.push_back(std::move(s));
  }
  {  // a thick ring, drawn as a radial fill for an offer's countdown
    Sprite ring = Make("ring", 128, 128, 0, 0, 0, 0);
    ring.picture.RoundRectOutline(4, 4, 120, 120, 60, 16, Solid({1, 1, 1, 1}));
    out.push_back(std::move(ring));
  }
  {  // the compass widget: a dial with its marks, and a needle whose red tip points up
    Sprite dial = Make("compass_dial", 160, 160, 0, 0, 0, 0);
    Canvas& c = dial.picture;
    c.Circle(80, 84, 74, Solid({0, 0, 0, 0.3f}));
    c.Circle(80, 80, 74, Vertical(Hex("#F4D08A"), Hex("#B9853F"), 6, 154));
    c.Circle(80, 80, 60, Vertical(Hex("#FFFDF5"), Hex("#EFE3C8"), 20, 140));
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4;
      // Even steps are the quarter points and get longer, thicker marks; with sine for x and minus
      // cosine for y, step 0 points up and the steps run clockwise.
      const float inner = i % 2 == 0 ? 44 : 50;
      c.Line(80 + inner * std::sin(a), 80 - inner * std::cos(a), 80 + 56 * std::sin(a),
             80 - 56 * std::cos(a), i % 2 == 0 ? 5 : 3, Solid(Hex("#8E5A2B")));
    }
    out.push_back(std::move(dial));
    Sprite needle = Make("compass_needle", 40, 128, 0, 0, 0, 0);
    // The two halves share the edge at y = 64, the middle of the 128-pixel picture, so turning the
    // picture about its centre turns the needle about its pin.
    needle.picture.Polygon({20, 4, 36, 64, 4, 64}, Solid(Hex("#E0392A")));
    needle.picture.Polygon({4, 64, 36, 64, 20, 124}, Solid(Hex("#4A5568")));
    needle.picture.Circle(20, 64, 7, Solid(Hex("#FFC928")));
    out.push_back(std::move(needle));
  }
  {  // simple particle sprites
    Sprite glow = Make("fx_glow", 64, 64, 0, 0, 0, 0);
    // Sixteen faint discs with radii from 30 down to 3 pile up towards the centre, where the alpha
    // reaches 1 - 0.93^16, about 0.69.
    for (int i = 0; i < 16; ++i)
      glow.picture.Circle(32, 32, 30.0f - static_cast<float>(i) * 1.8f, Solid({1, 1, 1, 0.07f}));
    out.push_back(std::move(glow));
    Sprite star = Make("fx_star", 64, 64, 0, 0, 0, 0);
    Star(star.picture, 32, 34, 30, 13, Solid({1, 1, 1, 1}));
    out.push_back(std::move(star));
  }
  return out;
}

Canvas DrawPageBackground(const std::string& style, uint64_t seed, int32_t width, int32_t height) {
  // The home page has no look of its own: the map landscape is returned as it is, without the
  // spots, stars and bands below.
  if (style == "home") return DrawMapPicture(seed, width, height);
  struct Look {
    const char* top;
    const char* bottom;
    const char* spot;
  };
  // The blue look also serves an unknown style, as no branch replaces it.
  Look look{"#5B8CFF", "#2A3F9E", "#FFFFFF"};
  if (style == "event") look = {"#FF8A5B", "#B8326A", "#FFE38A"};
  if (style == "challenge") look = {"#7A5BFF", "#2C1F7A", "#FFD54A"};
  if (style == "daily") look = {"#3FCB9B", "#1D6E7A", "#FFFFFF"};
  if (style == "premium") look = {"#FFB84A", "#A0521C", "#FFF2B0"};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  c.RoundRect(0, 0, w, h, 0, Vertical(Hex(look.top), Hex(look.bottom), 0, h));
  Rng rng(seed);
  // Big soft light spots, then a scatter of small stars.
  for (int i = 0; i < 14; ++i)
    c.Circle(rng.Range(0, w), rng.Range(0, h), rng.Range(w * 0.08f, w * 0.3f),
             Solid(WithAlpha(Hex(look.spot), rng.Range(0.04f, 0.1f))));
  for (int i = 0; i < 40; ++i) {
    const float r = rng.Range(w * 0.006f, w * 0.02f);
    Star(c, rng.Range(0, w), rng.Range(0, h), r * 2, r, Solid(WithAlpha(Hex(look.spot), 0.35f)));
  }
  // Diagonal bands give the page some texture without drawing the eye.
  for (float x = -h; x < w; x += w * 0.16f)
    c.Line(x, h, x + h, 0, w * 0.03f, Solid({1, 1, 1, 0.035f}));
  return c;
}

Canvas DrawMapPicture(uint64_t seed, int32_t width, int32_t height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // One generator feeds the whole picture, so an added, removed or moved draw changes what comes
  // after it for the same seed.
  Rng rng(seed);
  Canvas c(width, height);
  const float horizon = h * rng.Range(0.26f, 0.34f);
  // The sky runs 0.1 h past the horizon because the far ridge can dip below it: base 0.02 h plus
  // waves of up to 0.04 h and 0.02 h makes 0.08 h.
  c.RoundRect(0, 0, w, horizon + h * 0.1f, 0, Vertical(Hex("#7CC8FF"), Hex("#D8F1FF"), 0, horizon));
  c.Circle(rng.Range(w * 0.15f, w * 0.85f), horizon * 0.35f, w * 0.08f, Solid(Hex("#FFE680")));
  for (int i = 0; i < 5; ++i) {
    const float cx = rng.Range(0, w), cy = rng.Range(horizon * 0.15f, horizon * 0.7f);
    const float r = rng.Range(w * 0.03f, w * 0.06f);
    for (int k = 0; k < 4; ++k)
      c.Circle(cx + (static_cast<float>(k) - 1.5f) * r * 0.9f, cy + (k % 2 == 0 ? 0 : -r * 0.4f), r,
               Solid({1, 1, 1, 0.92f}));
  }
  // Three hill layers from far to near, each a wavy ridge filled downwards with texture.
  static const char* kHills[][2] = {
      {"#9AD67A", "#6BB45A"}, {"#74C25A", "#4C9A3E"}, {"#5AAE48", "#3B7F33"}};
  for (int layer = 0; layer < 3; ++layer) {
    // Each layer starts 0.16 h below the last and is filled to the bottom edge, so the nearer ones
    // must come later to cover the farther.
    const float base = horizon + h * (0.02f + 0.16f * static_cast<float>(layer));
    // The amplitudes scale with the height and the frequencies are waves per pixel, so the first
    // wave repeats 1.5 to 3.5 times across the picture whatever its width.
    const float a1 = rng.Range(0.01f, 0.04f) * h, f1 = rng.Range(1.5f, 3.5f) / w;
    const float a2 = rng.Range(0.005f, 0.02f) * h, f2 = rng.Range(5.0f, 9.0f) / w;
    const float p1 = rng.Range(0, 2 * kPi), p2 = rng.Range(0, 2 * kPi);
    const Rgba top = Hex(kHills[layer][0]), bottom = Hex(kHills[layer][1]);
    for (int32_t x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float ridge =
          base + a1 * std::sin(fx * f1 * 2 * kPi + p1) + a2 * std::sin(fx * f2 * 2 * kPi + p2);
      // Starts a row above the ridge for the soft edge. With a ridge at 100.3, row 100 gets 100.5
      // - 100.3 + 0.5 = 0.7 cover and the rows below get 1.
      for (int32_t y = std::max(0, static_cast<int32_t>(ridge) - 1); y < height; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const float cover = std::clamp(fy - ridge + 0.5f, 0.0f, 1.0f);
        const float n = Noise(seed + static_cast<uint64_t>(layer), fx / 18, fy / 18);
        Rgba col = Mix(top, bottom, std::clamp((fy - ridge) / (h * 0.5f), 0.0f, 1.0f));
        // Noise moves the brightness between 0.9 and 1.1. Adding the layer number to the seed
        // gives each hill its own pattern.
        col = Shade(col, 0.9f + 0.2f * n);
        c.Blend(x, y, col, cover);
      }
    }
  }
  // A river winding down from the horizon.
  {
    float x = rng.Range(w * 0.3f, w * 0.7f);
    const float drift = rng.Range(-0.5f, 0.5f);
    // Goes down in steps of two with strips three thick, so neighbouring strips overlap without
    // gaps.
    for (float y = horizon + h * 0.05f; y < h; y += 2) {
      const float t = (y - horizon) / (h - horizon);
      const float half = w * (0.01f + 0.07f * t);
      x += std::sin(y / (h * 0.08f)) * 2.2f + drift;
      c.Line(x - half, y, x + half, y, 3, Solid(Mix(Hex("#8FD8FF"), Hex("#3E9BE0"), t)));
    }
  }
  // Houses and trees, far ones first so near ones overlap them.
  struct Thing {
    float x, y, size;
    int kind;
  };
  std::vector<Thing> things;
  const int count = 26 + rng.Pick(10);
  for (int i = 0; i < count; ++i) {
    const float y = rng.Range(horizon + h * 0.06f, h * 0.98f);
    // 0 at the horizon and 1 at the bottom edge. It scales the size, so with w = 400 things go
    // from 20 pixels far away towards 64 in front.
    const float depth = (y - horizon) / (h - horizon);
    things.push_back({rng.Range(0, w), y, w * (0.05f + 0.11f * depth), rng.Pick(3) == 0 ? 1 : 0});
  }
  // Colours are picked in the loop after this sort, so the order of things also decides which
  // colours they get.
  std::sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
  static const char* kLeaves[] = {"#3E9E3A", "#2F8A4A", "#6CBF3C", "#8A6ED8", "#E58A3A"};
  static const char* kWalls[] = {"#FFF1D6", "#FFD9E0", "#D9ECFF", "#FFF7A8"};
  static const char* kRoofs[] = {"#E2483A", "#3A6FE2", "#8A4FC8", "#E2923A"};
  for (const Thing& t : things) {
    if (t.kind == 1)
      House(c, t.x, t.y, t.size, Hex(kWalls[rng.Pick(4)]), Hex(kRoofs[rng.Pick(4)]));
    else
      Tree(c, t.x, t.y, t.size * 1.3f, Hex(kLeaves[rng.Pick(5)]));
  }
  // Flowers in the foreground.
  static const char* kFlowers[] = {"#FF5A7A", "#FFD23A", "#FFFFFF", "#B05AFF"};
  for (int i = 0; i < 60; ++i) {
    const float y = rng.Range(h * 0.6f, h);
    c.Circle(rng.Range(0, w), y, w * 0.006f + w * 0.006f * (y / h),
             Solid(Hex(kFlowers[rng.Pick(4)])));
  }
  return c;
}

}  // namespace tools::art

namespace tools::art {

namespace {

// The colours of one world picture as hex text, parsed by Hex while drawing; a mistyped entry
// would come out as opaque black. ground2 also colours every second field, and path also makes the
// shores of the ponds.
struct Palette {
  const char* ground;
  const char* ground2;  // patches
  const char* path;
  const char* water;
  const char* leaf;
  const char* roof;
};

// Meadow, autumn, snow, sand and a park at dusk: the maps differ at a glance.
constexpr Palette kPalettes[] = {
    {"#7CC45A", "#5FA844", "#E3C58A", "#4FB3E8", "#2F8A3A", "#D9473A"},
    {"#C9A455", "#B5793A", "#EAD7A6", "#4E9BC9", "#C2571E", "#7A3FB0"},
    {"#E8F1F7", "#C9DCEA", "#B9C6D1", "#6CB6E8", "#3E7E6A", "#C73B4B"},
    {"#EFD28E", "#E0B866", "#F7E7BF", "#37A9D6", "#5E9A3A", "#2F6FD1"},
    {"#6E9E6A", "#557F58", "#C9B38F", "#3E7FB5", "#2E5E3E", "#E0A43A"},
};

// A top-down house: walls, a two-tone roof split along its ridge, a door.
void Roof(Canvas& c, float x, float y, float w, float h, Rgba roof) {
  // (x, y) is the centre. The ridge ends lie h / 2 in from the side walls, so a house of 30 by 20
  // has a ridge of 10. The four slopes get different shades, as if lit from the upper left.
  c.RoundRect(x - w / 2 + 3, y - h / 2 + 4, w, h, 3, Solid({0, 0, 0, 0.25f}));
  c.RoundRect(x - w / 2, y - h / 2, w, h, 3, Solid(Hex("#F4E6CF")));
  c.Polygon(
      {x - w / 2, y - h / 2, x + w / 2, y - h / 2, x + w / 2 - h / 2, y, x - w / 2 + h / 2, y},
      Solid(roof));
  c.Polygon(
      {x - w / 2, y + h / 2, x + w / 2, y + h / 2, x + w / 2 - h / 2, y, x - w / 2 + h / 2, y},
      Solid(Shade(roof, 0.75f)));
  // The hip ends.
  c.Polygon({x - w / 2, y - h / 2, x - w / 2 + h / 2, y, x - w / 2, y + h / 2},
            Solid(Shade(roof, 0.9f)));
  c.Polygon({x + w / 2, y - h / 2, x + w / 2 - h / 2, y, x + w / 2, y + h / 2},
            Solid(Shade(roof, 0.65f)));
  c.Line(x - w / 2 + h / 2, y, x + w / 2 - h / 2, y, 2, Solid(Shade(roof, 0.55f)));
}

void TopTree(Canvas& c, float x, float y, float r, Rgba leaf) {
  c.Circle(x + r * 0.25f, y + r * 0.3f, r, Solid({0, 0, 0, 0.22f}));
  c.Circle(x, y, r, Solid(Shade(leaf, 0.85f)));
  c.Circle(x - r * 0.2f, y - r * 0.2f, r * 0.7f, Solid(leaf));
  c.Circle(x - r * 0.35f, y - r * 0.35f, r * 0.3f, Solid(Shade(leaf, 1.35f)));
}

}  // namespace

Canvas DrawWorldPicture(uint64_t seed, int32_t width, int32_t height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Rng rng(seed);
  const Palette& p = kPalettes[rng.Pick(static_cast<int32_t>(std::size(kPalettes)))];
  const Rgba ground = Hex(p.ground), patch = Hex(p.ground2);
  Canvas c(width, height);
  // Ground with a soft two-scale texture.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // The broad noise sets the patches and the fine one, on another seed so the two do not line
      // up, roughens them. The weights add up to 1, which keeps n in 0..1.
      const float n =
          0.65f * Noise(seed, fx / 60, fy / 60) + 0.35f * Noise(seed + 7, fx / 9, fy / 9);
      // Below n = 0.34 the mix is pure ground and above 0.97 pure patch; the stretch makes the
      // areas clearer than a straight mix. Set is enough, as nothing lies underneath yet.
      c.Set(x, y,
            Shade(Mix(ground, patch, std::clamp(n * 1.6f - 0.55f, 0.0f, 1.0f)), 0.92f + 0.16f * n));
    }
  // The sizes below are multiples of this: at a width of 432 a unit is 10 pixels and a field is 50
  // to 90 wide.
  const float u = w / 43.2f;  // pixels per map unit
  // Fields with crop rows.
  for (int i = 0; i < 5 + rng.Pick(4); ++i) {
    const float fw = rng.Range(5, 9) * u, fh = rng.Range(4, 7) * u;
    const float x = rng.Range(0, w - fw), y = rng.Range(0, h - fh);
    const Rgba crop = Shade(Hex(i % 2 ? p.ground2 : "#C8B060"), rng.Range(0.85f, 1.1f));
    c.RoundRect(x, y, fw, fh, u * 0.4f, Solid(crop));
    // Rows start half a unit in and keep 0.3 clear at the bottom: a field 4 units high gets five,
    // at 0.5, 1.2, 1.9, 2.6 and 3.3.
    for (float ry = y + u * 0.5f; ry < y + fh - u * 0.3f; ry += u * 0.7f)
      c.Line(x + u * 0.4f, ry, x + fw - u * 0.4f, ry, u * 0.18f, Solid(Shade(crop, 0.78f)));
  }
  // Ponds.
  for (int i = 0; i < 2 + rng.Pick(2); ++i) {
    const float cx = rng.Range(0.1f * w, 0.9f * w), cy = rng.Range(0.1f * h, 0.9f * h);
    const float r = rng.Range(2.2f, 4) * u;
    for (int k = 0; k < 4; ++k) {
      const float ox = rng.Range(-r, r) * 0.6f, oy = rng.Range(-r, r) * 0.6f;
      c.Circle(cx + ox, cy + oy, r * 1.12f, Solid(Hex(p.path)));
    }
    for (int k = 0; k < 4; ++k) {
      // A generator per circle, so the water takes nothing from rng and the later layers do not
      // depend on it.
      Rng ring(seed + 31 * static_cast<uint64_t>(i) + static_cast<uint64_t>(k));
      const float ox = ring.Range(-r, r) * 0.5f, oy = ring.Range(-r, r) * 0.5f;
      c.Circle(cx + ox, cy + oy, r, Solid(Hex(p.water)));
      c.Circle(cx + ox - r * 0.3f, cy + oy - r * 0.3f, r * 0.35f, Solid({1, 1, 1, 0.18f}));
    }
  }
  // Winding paths from edge to edge, a darker rim under a lighter top.
  for (int i = 0; i < 3; ++i) {
    // Paths 0 and 2 cross from left to right, path 1 from top to bottom.
    const bool across = i % 2 == 0;
    float x = across ? 0 : rng.Range(0.15f * w, 0.85f * w);
    float y = across ? rng.Range(0.1f * h, 0.9f * h) : 0;
    const float drift = rng.Range(-0.7f, 0.7f);
    std::vector<float> pts;
    // 41 points for 40 steps, so the last one lands on the far edge.
    for (int s = 0; s <= 40; ++s) {
      pts.push_back(x);
      pts.push_back(y);
      if (across) {
        x += w / 40;
        y += std::sin(static_cast<float>(s) * 0.35f + static_cast<float>(i)) * u * 0.9f +
             drift * u * 0.2f;
      } else {
        y += h / 40;
        x += std::sin(static_cast<float>(s) * 0.3f + static_cast<float>(i)) * u * 0.9f +
             drift * u * 0.2f;
      }
    }
    // The rim is laid for the whole path before the top, or the rim of one segment would cover the
    // top of the previous one. It shows 0.2 units on each side, (1.7 - 1.3) / 2.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t k = 2; k < pts.size(); k += 2)
        c.Line(pts[k - 2], pts[k - 1], pts[k], pts[k + 1], (pass == 0 ? 1.7f : 1.3f) * u,
               Solid(pass == 0 ? Shade(Hex(p.path), 0.8f) : Hex(p.path)));
  }
  // Houses, trees, stones and flowers, scattered everywhere so every corner is busy.
  for (int i = 0; i < 14 + rng.Pick(6); ++i)
    Roof(c, rng.Range(0, w), rng.Range(0, h), rng.Range(2.4f, 3.6f) * u, rng.Range(1.8f, 2.6f) * u,
         Shade(Hex(p.roof), rng.Range(0.8f, 1.2f)));
  for (int i = 0; i < 120 + rng.Pick(40); ++i)
    TopTree(c, rng.Range(0, w), rng.Range(0, h), rng.Range(0.6f, 1.3f) * u,
            Shade(Hex(p.leaf), rng.Range(0.8f, 1.25f)));
  for (int i = 0; i < 90; ++i) {
    const float x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(0.12f, 0.3f) * u;
    c.Circle(x + r * 0.3f, y + r * 0.4f, r, Solid({0, 0, 0, 0.2f}));
    c.Circle(x, y, r, Solid(Shade(Hex("#A7A29A"), rng.Range(0.8f, 1.2f))));
  }
  static const char* kFlowers[] = {"#FF5A7A", "#FFD23A", "#FFFFFF", "#B05AFF", "#FF8A3A"};
  for (int i = 0; i < 500; ++i)
    c.Circle(rng.Range(0, w), rng.Range(0, h), rng.Range(0.06f, 0.13f) * u,
             Solid(Hex(kFlowers[rng.Pick(5)])));
  // Fences along a few field edges.
  for (int i = 0; i < 6; ++i) {
    const float x = rng.Range(0, w * 0.8f), y = rng.Range(0, h), len = rng.Range(4, 8) * u;
    c.Line(x, y, x + len, y, u * 0.12f, Solid(Hex("#7A5230")));
    // A post every 0.8 units, reaching as far above the rail as below; a fence of 5 units gets
    // seven.
    for (float px = x; px <= x + len; px += u * 0.8f)
      c.RoundRect(px - u * 0.08f, y - u * 0.25f, u * 0.16f, u * 0.5f, 1, Solid(Hex("#5E3E22")));
  }
  return c;
}

std::vector<Sprite> DrawMapEffectArt() {
  std::vector<Sprite> out;
  // Nine bumps spread from 0.15 w to 0.85 w, drawn twice: a darker row a little lower, then the
  // body over it.
  auto cloud = [](Canvas& c, float w, float h, Rgba body) {
    // Seeded from the size, so equal sizes give equal shapes: map_edge_cloud and map_dark_cloud
    // both use 512 * 13 + 128 = 6784 and differ just in colour.
    Rng rng(static_cast<uint64_t>(w * 13 + h));
    for (int i = 0; i < 9; ++i) {
      const float x = w * (0.15f + 0.7f * static_cast<float>(i) / 8),
                  y = h * rng.Range(0.45f, 0.6f);
      c.Circle(x, y + h * 0.06f, h * rng.Range(0.22f, 0.34f), Solid(Shade(body, 0.82f)));
    }
    // The whole shade row has to be down before the body, or a later shade disc would darken the
    // bump beside it.
    for (int i = 0; i < 9; ++i) {
      const float x = w * (0.15f + 0.7f * static_cast<float>(i) / 8),
                  y = h * rng.Range(0.4f, 0.55f);
      c.Circle(x, y, h * rng.Range(0.22f, 0.34f), Solid(body));
    }
  };
  {  // the cloud over a locked area
    Sprite s = Make("map_cloud", 512, 320, 0, 0, 0, 0);
    cloud(s.picture, 512, 320, Hex("#F5F8FF"));
    out.push_back(std::move(s));
  }
  {  // the clouds along a map's top and bottom edges, and their dark twin of the cat maps
    Sprite s = Make("map_edge_cloud", 512, 128, 0, 0, 0, 0);
    cloud(s.picture, 512, 128, Hex("#FFFFFF"));
    out.push_back(std::move(s));
    Sprite d = Make("map_dark_cloud", 512, 128, 0, 0, 0, 0);
    cloud(d.picture, 512, 128, Hex("#30324A"));
    out.push_back(std::move(d));
  }
  {  // the match selection circle
    Sprite s = Make("map_circle", 128, 128, 0, 0, 0, 0);
    s.picture.Circle(64, 64, 60, Solid({1, 0.95f, 0.6f, 0.35f}));
    s.picture.Circle(64, 64, 60, Solid(Hex("#FFD23A")));
    s.picture.Circle(64, 64, 52, Solid({1, 1, 1, 0.25f}));
    out.push_back(std::move(s));
  }
  {  // the magnifier sign: a lens on a handle
    Sprite s = Make("map_magnifier", 128, 128, 0, 0, 0, 0);
    Canvas& c = s.picture;
    // The handle goes first so that the lens covers its inner end; its round tip ends at 118 + 8 =
    // 126, inside the 128 pixels.
    c.Line(80, 80, 118, 118, 16, Solid(Hex("#7A4E2D")));
    c.Circle(54, 54, 44, Solid(Hex("#3A3A4A")));
    c.Circle(54, 54, 36, Solid({0.75f, 0.9f, 1, 0.45f}));
    c.Circle(40, 40, 10, Solid({1, 1, 1, 0.6f}));
    out.push_back(std::move(s));
  }
  {  // the praise tip
    Sprite s = Make("map_tip", 192, 96, 0, 0, 0, 0);
    s.picture.RoundRect(4, 8, 184, 80, 36, Solid(Hex("#FF8A3A")));
    Star(s.picture, 48, 48, 30, 13, Solid({1, 1, 1, 1}));
    Star(s.picture, 144, 48, 30, 13, Solid({1, 1, 1, 1}));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tools::art
