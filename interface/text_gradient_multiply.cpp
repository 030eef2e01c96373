/*
 * Rebuilds a mesh quad by quad so that its vertex colours can follow a gradient with more than two
 * keys. ModifyVertices unpacks the mesh into a triangle stream, splits each group of six vertices
 * into one strip per pair of neighbouring keys, and writes the result back. multiplyColor colours
 * the quad's corners, CreateVertexByTime makes the vertices between them, and both use Multiply
 * when isMultiplyTextColor is set.
 */
#include "interface/text_gradient_multiply.h"

namespace game {

namespace {

engine::Vec4 Lerp4(engine::Vec4 a, engine::Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

}  // namespace

engine::Color32 TextGradientMultiply::Multiply(engine::Color32 a, engine::Color32 b) {
  // The bytes are promoted to int, so the product, at most 65025, cannot overflow; 128 x 128 gives
  // 64.
  auto ch = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x * y / 256); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

void TextGradientMultiply::multiplyColor(engine::UIVertex& vertex, engine::Color color) const {
  const engine::Color32 key = engine::Color32::FromColor(color);
  vertex.color = isMultiplyTextColor ? Multiply(vertex.color, key) : key;
}

engine::UIVertex TextGradientMultiply::CreateVertexByTime(const engine::UIVertex& start,
                                                          const engine::UIVertex& end,
                                                          float time) const {
  engine::UIVertex v;
  v.position = engine::Vec3::Lerp(start.position, end.position, time);
  v.normal = engine::Vec3::Lerp(start.normal, end.normal, time);
  v.tangent = Lerp4(start.tangent, end.tangent, time);
  v.uv0 = Lerp4(start.uv0, end.uv0, time);
  v.uv1 = Lerp4(start.uv1, end.uv1, time);
  v.uv2 = {};
  v.uv3 = {};
  v.color = engine::Color32::FromColor(gradientColor.Evaluate(time));
  if (isMultiplyTextColor)
    v.color = Multiply(v.color, engine::Color32::Lerp(start.color, end.color, time));
  return v;
}

void TextGradientMultiply::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  ModifyVertices(vh);
}

void TextGradientMultiply::ModifyVertices(engine::VertexHelper& vh) {
  const std::vector<engine::GradientColorKey> keys = gradientColor.SortedColorKeys();
  if (keys.size() < 2) return;  // nothing to spread: keep the text rather than drop it
  std::vector<engine::UIVertex> stream;
  vh.GetUIVertexStream(stream);
  std::vector<engine::UIVertex> out;
  // Six vertices per strip: one quad with 3 keys gives 12.
  out.reserve(stream.size() / 6 * 6 * (keys.size() - 1));
  for (size_t s = 0; s + 6 <= stream.size(); s += 6) {
    // Stream order per quad: TL, TR, BR, BR, BL, TL.
    engine::UIVertex A, B, C, D;
    // A and B become the edge where the gradient starts, C and D the edge where it ends: top and
    // bottom when vertical, left and right otherwise. The loop below then serves both directions.
    if (isVertical) {
      A = stream[s];
      B = stream[s + 1];
      C = stream[s + 4];
      D = stream[s + 3];
    } else {
      A = stream[s];
      B = stream[s + 4];
      C = stream[s + 1];
      D = stream[s + 2];
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      // The first key only colours the starting edge; strips are emitted from the second key on.
      if (i == 0) {
        multiplyColor(A, keys[0].color);
        multiplyColor(B, keys[0].color);
      } else if (i + 1 < keys.size()) {
        engine::UIVertex b = CreateVertexByTime(B, D, keys[i].time);
        engine::UIVertex a = CreateVertexByTime(A, C, keys[i].time);
        out.insert(out.end(), {A, B, b, b, a, A});
        // The cut becomes the starting edge of the next strip.
        A = a;
        B = b;
      } else {
        multiplyColor(C, keys[i].color);
        multiplyColor(D, keys[i].color);
        out.insert(out.end(), {A, B, D, D, C, A});
      }
    }
  }
  // The stream was filled beforehand, so the old mesh can be dropped before the strips are added.
  vh.Clear();
  vh.AddUIVertexTriangleStream(out);
}

}  // namespace game
