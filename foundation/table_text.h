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
    size_ = checked;
  }
  // Whether this text views bytes it does not own.
  bool IsInPlace() const noexcept { return !owned_ && size_ != 0; }

  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(data_, size_); }
  std::string str() const { return std::string(data_, size_); }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  size_t length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](size_t i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size_ - 1]; }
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
    s.reserve(a.size_ + b.size());
    s.append(a.view()).append(b);
    return s;
  }
  friend std::string operator+(std::string_view a, const TableText& b) {
    std::string s;
    s.reserve(a.size() + b.size_);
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
  static uint32_t Checked(size_t size) {
    if (size > UINT32_MAX) throw std::length_error("table text longer than 4 GB");
    return static_cast<uint32_t>(size);
  }
  void Assign(std::string_view s) {
    if (s.empty()) return;
    const uint32_t size = Checked(s.size());
    char* bytes = new char[size + 1];
    std::memcpy(bytes, s.data(), size);
    bytes[size] = '\0';
    data_ = bytes;
    size_ = size;
    owned_ = true;
  }
  void Replace(std::string_view s) {
    // s may lie in this text's own bytes.
    TableText fresh(s);
    Release();
    Take(fresh);
  }
  void Take(TableText& other) {
    if (other.owned_) {
      data_ = other.data_;
      size_ = other.size_;
      owned_ = true;
      other.data_ = "";
      other.size_ = 0;
      other.owned_ = false;
    } else {
      Assign(other.view());
    }
  }
  void Release() noexcept {
    if (owned_) delete[] data_;
    data_ = "";
    size_ = 0;
    owned_ = false;
  }

  const char* data_ = "";
  uint32_t size_ = 0;
  bool owned_ = false;
};

}  // namespace game

template <>
struct std::hash<game::TableText> {
  size_t operator()(const game::TableText& t) const noexcept {
    return std::hash<std::string_view>()(t.view());
  }
};
