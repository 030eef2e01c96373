#pragma once
// A text cell of a design table row. A row read from a table views its texts in the table's own
// buffer (kept while any row of that read lives), so a row costs no allocation per text and half
// the memory of a string per text. A text set by code, and every copy, owns its bytes: a copy may
// outlive the table. Always NUL-terminated. Reads like a std::string_view; converts to
// std::string where one is wanted.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Packed to a pointer and 4 bytes (the pointer may sit on a 4-byte boundary): a row's size is
// what a first read of a large table costs, in fresh memory.
#pragma pack(push, 4)
class TableText {
 public:
  using size_type = size_t;
  using const_iterator = const char*;
  static constexpr size_t npos = std::string_view::npos;

  TableText() noexcept = default;
  TableText(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }
  TableText(std::string_view s) { Assign(s); }
  TableText(const std::string& s) { Assign(s); }
  TableText(const TableText& other) { Assign(other.view()); }
  // A viewed text is copied: the moved-to text may outlive the table.
  TableText(TableText&& other) { Take(other); }
  ~TableText() { Release(); }

  TableText& operator=(const TableText& other) {
    if (this != &other) Replace(other.view());
    return *this;
  }
  TableText& operator=(TableText&& other) {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  TableText& operator=(std::string_view s) {
    Replace(s);
    return *this;
  }
  TableText& operator=(const std::string& s) { return *this = std::string_view(s); }
  TableText& operator=(const char* s) {
    return *this = (s ? std::string_view(s) : std::string_view());
  }

  // Views bytes that stay put and are followed by a NUL for as long as the text is used: the
  // table reader's buffer.
  void AssignInPlace(const char* bytes, size_t size) {
    const uint32_t checked = Checked(size);
    Release();
    if (checked == 0) return;
    data_ = bytes;
    bits_ = checked;
  }
  // Whether this text views bytes it does not own.
  bool IsInPlace() const noexcept { return !Owned() && size() != 0; }

  std::string_view view() const noexcept { return {data_, size()}; }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(data_, size()); }
  std::string str() const { return std::string(data_, size()); }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }
  size_t size() const noexcept { return bits_ & kSizeBits; }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size(); }
  char operator[](size_t i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size() - 1]; }
  void clear() { Replace({}); }

  size_t find(std::string_view s, size_t pos = 0) const noexcept { return view().find(s, pos); }
  size_t find(char c, size_t pos = 0) const noexcept { return view().find(c, pos); }
  size_t rfind(std::string_view s, size_t pos = npos) const noexcept {
    return view().rfind(s, pos);
  }
  size_t rfind(char c, size_t pos = npos) const noexcept { return view().rfind(c, pos); }
  size_t find_first_of(std::string_view s, size_t pos = 0) const noexcept {
    return view().find_first_of(s, pos);
  }
  size_t find_last_of(std::string_view s, size_t pos = npos) const noexcept {
    return view().find_last_of(s, pos);
  }
  size_t find_first_not_of(std::string_view s, size_t pos = 0) const noexcept {
    return view().find_first_not_of(s, pos);
  }
  bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  bool starts_with(char c) const noexcept { return view().starts_with(c); }
  bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  bool ends_with(char c) const noexcept { return view().ends_with(c); }
  bool contains(std::string_view s) const noexcept { return view().find(s) != npos; }
  bool contains(char c) const noexcept { return view().find(c) != npos; }
  // As std::string's: a text of its own.
  std::string substr(size_t pos = 0, size_t count = npos) const {
    return std::string(view().substr(pos, count));
  }
  int compare(std::string_view s) const noexcept { return view().compare(s); }

  friend bool operator==(const TableText& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend std::strong_ordering operator<=>(const TableText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend bool operator==(const TableText& a, const TableText& b) noexcept {
    return a.view() == b.view();
  }
  friend std::strong_ordering operator<=>(const TableText& a, const TableText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend bool operator==(const TableText& a, const char* b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend bool operator==(const TableText& a, const std::string& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const TableText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const TableText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  friend std::string operator+(const TableText& a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a.view()).append(b);
    return s;
  }
  friend std::string operator+(std::string_view a, const TableText& b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b.view());
    return s;
  }
  friend std::string operator+(const TableText& a, const TableText& b) { return a + b.view(); }
  friend std::string operator+(const TableText& a, const char* b) {
    return a + std::string_view(b);
  }
  friend std::string operator+(const char* a, const TableText& b) {
    return std::string_view(a) + b;
  }
  friend std::string operator+(const TableText& a, const std::string& b) {
    return a + std::string_view(b);
  }
  friend std::string operator+(const std::string& a, const TableText& b) {
    return std::string_view(a) + b;
  }
  friend std::string operator+(std::string&& a, const TableText& b) {
    a.append(b.view());
    return std::move(a);
  }
  friend std::string operator+(const TableText& a, char b) {
    std::string s(a.view());
    s.push_back(b);
    return s;
  }
  friend std::string operator+(char a, const TableText& b) {
    std::string s(1, a);
    s.append(b.view());
    return s;
  }
  friend std::ostream& operator<<(std::ostream& out, const TableText& t) { return out << t.view(); }

 private:
  static constexpr uint32_t kSizeBits = 0x7FFFFFFFu, kOwnedBit = 0x80000000u;
  static uint32_t Checked(size_t size) {
    if (size > kSizeBits) throw std::length_error("table text longer than 2 GB");
    return static_cast<uint32_t>(size);
  }
  bool Owned() const noexcept { return (bits_ & kOwnedBit) != 0; }
  void Assign(std::string_view s) {
    if (s.empty()) return;
    const uint32_t size = Checked(s.size());
    char* bytes = new char[size + 1];
    std::memcpy(bytes, s.data(), size);
    bytes[size] = '\0';
    data_ = bytes;
    bits_ = size | kOwnedBit;
  }
  void Replace(std::string_view s) {
    // s may lie in this text's own bytes.
    TableText fresh(s);
    Release();
    Take(fresh);
  }
  void Take(TableText& other) {
    if (other.Owned()) {
      data_ = other.data_;
      bits_ = other.bits_;
      other.data_ = "";
      other.bits_ = 0;
    } else {
      Assign(other.view());
    }
  }
  void Release() noexcept {
    if (Owned()) delete[] data_;
    data_ = "";
    bits_ = 0;
  }

  const char* data_ = "";
  uint32_t bits_ = 0;  // the size, and whether the bytes are this text's own (the top bit)
};
#pragma pack(pop)
static_assert(sizeof(TableText) == sizeof(const char*) + sizeof(uint32_t));

}  // namespace game

template <>
struct std::hash<game::TableText> {
  size_t operator()(const game::TableText& t) const noexcept {
    return std::hash<std::string_view>()(t.view());
  }
};
