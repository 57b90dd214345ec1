#include "tools/demo_heat_scene.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zv::demo {

namespace {

// The camera stands on the near bank, on the goal line's extension, 24 m up a finish tower.
// Depths are metres from the camera across the course; lane 8's near edge is 60 m away and
// every lane is 9 m wide. A point at depth d lies on picture row Horizon + Row_Factor / d, and
// a metre along the course at depth d spans Focal / d pixels.
constexpr double Near_Depth = 60.0;
constexpr double Lane_Width = 9.0;
constexpr double Row_Factor = 50600.0;
constexpr double Horizon = 570.0 - Row_Factor / Near_Depth;
constexpr double Focal = 3000.0;
constexpr double Water_Top = 110.0;

double Row_Of_Depth(double depth) { return Horizon + Row_Factor / depth; }
double Lane_Centre_Depth(int lane) {
  return Near_Depth + Lane_Width * (Lanes - lane) + Lane_Width / 2;
}
// Depth of boundary k: 0 is lane 1's far edge, 8 lane 8's near edge.
double Boundary_Depth(int k) { return Near_Depth + Lane_Width * (Lanes - k); }

// A small deterministic generator, so every run draws the same water and trees.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

void Draw_Background(QImage& image) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, 60);
  sky.setColorAt(0, QColor(150, 190, 230));
  sky.setColorAt(1, QColor(215, 230, 240));
  p.fillRect(QRectF(0, 0, Width, 60), sky);

  // The far bank: a line of trees, spectators along the embankment, the embankment itself.
  Random rnd(12345);
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(0, 50, Width, 50), QColor(40, 80, 40));
  for (int i = 0; i < 90; ++i) {
    const double x = rnd.Range(-20, Width + 20);
    const double r = rnd.Range(12, 30);
    const int g = static_cast<int>(rnd.Range(70, 120));
    p.setBrush(QColor(static_cast<int>(g * 0.45), g, static_cast<int>(g * 0.4)));
    p.drawEllipse(QPointF(x, rnd.Range(40, 75)), r, r * 0.8);
  }
  p.fillRect(QRectF(0, 100, Width, Water_Top - 100), QColor(120, 115, 100));
  for (int i = 0; i < 160; ++i) {
    static const QColor crowd[] = {QColor(200, 40, 40), QColor(240, 240, 240),
                                   QColor(40, 60, 160), QColor(230, 200, 40),
                                   QColor(60, 60, 60),  QColor(40, 140, 70)};
    p.setBrush(crowd[static_cast<int>(rnd.Range(0, 5.999))]);
    const double x = rnd.Range(0, Width);
    p.drawRect(QRectF(x, rnd.Range(90, 96), 3, 7));
    p.setBrush(QColor(220, 180, 150));
    p.drawEllipse(QPointF(x + 1.5, 89.5 + rnd.Range(0, 6)), 1.6, 1.6);
  }

  // Water: lighter far away where it mirrors the sky, with short wave streaks that shrink with
  // the distance.
  QLinearGradient water(0, Water_Top, 0, Height);
  water.setColorAt(0, QColor(120, 150, 165));
  water.setColorAt(1, QColor(30, 70, 95));
  p.fillRect(QRectF(0, Water_Top, Width, Height - Water_Top), water);
  for (int i = 0; i < 2600; ++i) {
    const double y = rnd.Range(Water_Top + 1, Height);
    const double depth = Row_Factor / (y - Horizon);
    const double scale = Focal / depth;
    const double len = scale * rnd.Range(0.3, 1.2);
    const double x = rnd.Range(-len, Width);
    const bool light = rnd.Next() < 0.5;
    p.setPen(QPen(light ? QColor(170, 195, 210, 110) : QColor(10, 40, 60, 90),
                  std::max(1.0, scale * 0.04)));
    p.drawLine(QPointF(x, y), QPointF(x + len, y));
  }

  // Buoy lines between the lanes, a buoy every 10 m, white on the goal line.
  p.setPen(Qt::NoPen);
  for (int k = 0; k <= Lanes; ++k) {
    const double depth = Boundary_Depth(k);
    const double y = Row_Of_Depth(depth);
    const double scale = Focal / depth;
    for (int metre = -60; metre <= 60; metre += 10) {
      const double x = Goal_X(y) + scale * metre;
      if (x < -10 || x > Width + 10) continue;
      p.setBrush(metre == 0 ? QColor(250, 250, 250) : QColor(240, 200, 30));
      const double r = std::max(1.5, scale * 0.2);
      p.drawEllipse(QPointF(x, y - r * 0.5), r, r * 0.8);
    }
  }

  // The goal line on the water and the finish post on the far bank.
  const Point top = Goal_Top();
  const Point bottom = Goal_Bottom();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(230, 30, 30), 2));
  p.drawLine(top.x, top.y, bottom.x, bottom.y);
  for (int i = 0; i < 5; ++i) {
    p.fillRect(QRectF(top.x - 3, 60 + 10 * i, 6, 10),
               i % 2 == 0 ? QColor(230, 30, 30) : QColor(245, 245, 245));
  }
}

// One kayak with its paddler, bow at `bow_x` on the water row `y`, `scale` pixels per metre.
void Draw_Boat(QPainter& p, const Boat& boat, double bow_x, double y, double scale,
               double elapsed_mill) {
  auto at = [&](double metres_back, double metres_up) {
    return QPointF(bow_x - metres_back * scale, y - metres_up * scale);
  };

  // Wash: a white roll at the bow and streaks behind the stern.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 245, 250, 150));
  p.drawEllipse(at(0.2, 0.0), 0.45 * scale, 0.08 * scale);
  p.setPen(QPen(QColor(235, 245, 250, 120), std::max(1.0, 0.05 * scale)));
  for (int i = 0; i < 3; ++i) {
    p.drawLine(at(5.1, 0.0 - 0.04 * i), at(6.6 + 0.5 * i, 0.0 - 0.04 * i));
  }

  // Hull.
  QPolygonF hull;
  hull << at(0.0, 0.10) << at(0.5, 0.18) << at(4.7, 0.18) << at(5.2, 0.12) << at(4.9, -0.04)
       << at(0.4, -0.04);
  p.setPen(QPen(boat.hull.darker(160), 1));
  p.setBrush(boat.hull);
  p.drawPolygon(hull);

  // Bow number card with the lane number.
  const QRectF card(at(1.55, 0.62), at(0.95, 0.17));
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(card);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(std::max(4, static_cast<int>(0.42 * scale)));
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(10, 10, 10));
  p.drawText(card, Qt::AlignCenter, QString::number(boat.lane));

  // Paddler: body, head, and the paddle turning at 100 strokes a minute.
  QPolygonF body;
  body << at(2.95, 0.18) << at(2.45, 0.18) << at(2.35, 0.72) << at(2.70, 0.76);
  p.setPen(QPen(boat.shirt.darker(150), 1));
  p.setBrush(boat.shirt);
  p.drawPolygon(body);
  p.setBrush(QColor(225, 185, 150));
  p.setPen(Qt::NoPen);
  p.drawEllipse(at(2.48, 0.88), 0.12 * scale, 0.12 * scale);

  const double phase = 2 * std::numbers::pi * (elapsed_mill / 600.0 + boat.lane * 0.13);
  const double angle = (35.0 + 25.0 * std::sin(phase)) * std::numbers::pi / 180.0;
  const double half = 0.85;
  const QPointF grip = at(2.45, 0.60);
  const QPointF dir(std::cos(angle) * half * scale, std::sin(angle) * half * scale);
  p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, 0.05 * scale)));
  p.drawLine(grip - dir, grip + dir);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 20));
  p.drawEllipse(grip - dir, 0.11 * scale, 0.07 * scale);
  p.drawEllipse(grip + dir, 0.11 * scale, 0.07 * scale);
}

}  // namespace

const std::array<Boat, Lanes>& Boats() {
  static const std::array<Boat, Lanes> boats = {{
      {1, "red", QColor(200, 30, 30), QColor(240, 90, 80), 40862, 4.9},
      {2, "yellow", QColor(235, 205, 20), QColor(250, 230, 90), 39517, 5.0},
      {3, "green", QColor(30, 150, 60), QColor(90, 200, 110), 38946, 5.1},
      {4, "orange", QColor(240, 120, 20), QColor(250, 170, 80), 39203, 5.05},
      {5, "magenta", QColor(200, 40, 170), QColor(235, 110, 210), 41388, 4.8},
      {6, "cyan", QColor(30, 190, 210), QColor(120, 225, 240), 38631, 5.15},
      {7, "white", QColor(240, 240, 235), QColor(200, 200, 205), 40105, 4.95},
      {8, "purple", QColor(110, 50, 170), QColor(160, 110, 210), 42750, 4.7},
  }};
  return boats;
}

Point Goal_Top() { return {352, static_cast<int>(Water_Top)}; }
Point Goal_Bottom() { return {360, 570}; }

double Goal_X(double y) {
  const Point top = Goal_Top();
  const Point bottom = Goal_Bottom();
  return top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
}

int Lane_Centre_Y(int lane) {
  return static_cast<int>(std::lround(Row_Of_Depth(Lane_Centre_Depth(lane))));
}

Point Lane_Mark(int lane) {
  return {30, static_cast<int>(std::lround(Row_Of_Depth(Boundary_Depth(lane))))};
}

int32_t Field_Elapsed_Mill(int field) {
  const int frame = (field + 1) / 2;
  return First_Frame_Elapsed_Mill + (frame - 1) * Frame_Mill + (field % 2 == 0 ? Field_Mill : 0);
}

int Finish_Field(const Boat& boat) {
  for (int field = 1; field <= 2 * Frames; ++field) {
    if (Field_Elapsed_Mill(field) >= boat.finish_mill) return field;
  }
  return 0;
}

Scene::Scene()
    : background_(Width, Height, QImage::Format_RGB32),
      first_field_(Width, Height, QImage::Format_RGB32),
      second_field_(Width, Height, QImage::Format_RGB32) {
  background_.fill(Qt::black);
  Draw_Background(background_);
}

void Scene::Render(double elapsed_mill, QImage& image) const {
  image = background_.copy();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Far lanes first, so nearer boats cover them.
  for (const Boat& boat : Boats()) {
    const double depth = Lane_Centre_Depth(boat.lane);
    const double y = Row_Of_Depth(depth);
    const double scale = Focal / depth;
    const double metres_past = boat.speed * (elapsed_mill - boat.finish_mill) / 1000.0;
    const double bow_x = Goal_X(y) + metres_past * scale;
    if (bow_x < -scale * 2 || bow_x - 7 * scale > Width) continue;
    Draw_Boat(p, boat, bow_x, y, scale, elapsed_mill);
  }
}

void Scene::Render_Frame(int frame, uint8_t* bits, int32_t stride) {
  const double first = Field_Elapsed_Mill(2 * frame - 1);
  Render(first, first_field_);
  Render(first + Field_Mill, second_field_);
  for (int y = 0; y < Height; ++y) {
    const QImage& source = y % 2 == 0 ? first_field_ : second_field_;
    const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
    uint8_t* out = bits + static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(stride);
    for (int x = 0; x < Width; ++x) {
      out[3 * x] = static_cast<uint8_t>(in[x]);
      out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
    }
  }
}

}  // namespace zv::demo
