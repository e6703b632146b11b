#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "runtime/script/script.hpp"

namespace rt {

namespace {

struct Token {
  enum class Kind {
    kEnd,
    kNumber,
    kText,
    kName,
    kLogical,
    kNil,
    kAssign,
    kPrint,
    kComma,
    kOpen,
    kClose,
    kOpenBrace,
    kCloseBrace,
    kAt,
    kPlus,
    kMinus
  };
  Kind kind = Kind::kEnd;
  Value value;
  std::string name;
};

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Splits one line into tokens; a comment ends the line.
class Lexer {
 public:
  Lexer(std::string_view line, int number) : s_(line), line_(number) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      skip_blanks();
      if (at_end() || starts_comment()) break;
      out.push_back(next());
    }
    out.push_back(Token{});
    return out;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }
  char peek(size_t k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
  void skip_blanks() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\r'))
      ++i_;
  }
  bool starts_comment() const {
    return (peek() == '/' && peek(1) == '/') || (peek() == '&' && peek(1) == '&');
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptSyntaxError(line_, "syntax error: " + what);
  }

  Token next() {
    const char c = peek();
    Token t;
    if (std::isdigit(static_cast<unsigned char>(c))) return number();
    if (c == '"' || c == '\'') {
      const size_t close = s_.find(c, i_ + 1);
      if (close == std::string_view::npos) fail("unterminated text");
      t.kind = Token::Kind::kText;
      t.value = Value::of_text(std::string(s_.substr(i_ + 1, close - i_ - 1)));
      i_ = close + 1;
      return t;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const size_t start = i_;
      while (!at_end() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_'))
        ++i_;
      t.name = upper(std::string(s_.substr(start, i_ - start)));
      t.kind = t.name == "NIL" ? Token::Kind::kNil : Token::Kind::kName;
      return t;
    }
    if (c == '.') {
      const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(peek(1))));
      if ((l == 'T' || l == 'F') && peek(2) == '.') {
        i_ += 3;
        t.kind = Token::Kind::kLogical;
        t.value = Value::of_logical(l == 'T');
        return t;
      }
      fail("unexpected '.'");
    }
    if (c == ':' && peek(1) == '=') {
      i_ += 2;
      t.kind = Token::Kind::kAssign;
      return t;
    }
    ++i_;
    switch (c) {
      case '?':
        t.kind = Token::Kind::kPrint;
        return t;
      case ',':
        t.kind = Token::Kind::kComma;
        return t;
      case '(':
        t.kind = Token::Kind::kOpen;
        return t;
      case ')':
        t.kind = Token::Kind::kClose;
        return t;
      case '{':
        t.kind = Token::Kind::kOpenBrace;
        return t;
      case '}':
        t.kind = Token::Kind::kCloseBrace;
        return t;
      case '@':
        t.kind = Token::Kind::kAt;
        return t;
      case '+':
        t.kind = Token::Kind::kPlus;
        return t;
      case '-':
        t.kind = Token::Kind::kMinus;
        return t;
      default:
        break;
    }
    fail(std::string("unexpected '") + c + "'");
  }

  Token number() {
    Token t;
    t.kind = Token::Kind::kNumber;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
      i_ += 2;
      const size_t start = i_;
      double v = 0;
      while (!at_end() && std::isxdigit(static_cast<unsigned char>(peek()))) {
        const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(peek())));
        v = v * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
        ++i_;
      }
      if (i_ == start) fail("hex number without digits");
      t.value = Value::of_number(v, 0);
      return t;
    }
    const size_t start = i_;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(peek())))
      ++i_;
    int decimals = 0;
    if (peek() == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))) {
      ++i_;
      while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) {
        ++i_;
        ++decimals;
      }
    }
    // strtod, not stod: a value beyond the largest double is this line's error, not an exception that no
    // one catches; one below the smallest reads as the nearest it can hold.
    const std::string digits(s_.substr(start, i_ - start));
    const double v = std::strtod(digits.c_str(), nullptr);
    if (std::isinf(v)) fail("number out of range");
    t.value = Value::of_number(v, decimals);
    return t;
  }

  std::string_view s_;
  int line_;
  size_t i_ = 0;
};

// Statement := '?' [expr {',' expr}] | name ':=' expr | expr
// expr := unary {'+' unary};  unary := '-' unary | primary, nested at most kMostNesting deep
// primary := literal | name | name '(' args ')' | '{' [expr {',' expr}] '}' | '(' expr ')'
class Parser {
 public:
  Parser(std::vector<Token> tokens, int line) : t_(std::move(tokens)), line_(line) {}

  std::optional<Statement> statement() {
    if (is(Token::Kind::kEnd)) return std::nullopt;
    Statement st;
    st.line = line_;
    if (accept(Token::Kind::kPrint)) {
      st.kind = Statement::Kind::kPrint;
      if (!is(Token::Kind::kEnd)) {
        st.exprs.push_back(expr());
        while (accept(Token::Kind::kComma))
          st.exprs.push_back(expr());
      }
    } else if (is(Token::Kind::kName) && t_[k_ + 1].kind == Token::Kind::kAssign) {
      st.kind = Statement::Kind::kAssign;
      st.target = t_[k_].name;
      k_ += 2;
      st.exprs.push_back(expr());
    } else {
      st.kind = Statement::Kind::kEvaluate;
      st.exprs.push_back(expr());
    }
    if (!is(Token::Kind::kEnd)) fail("unexpected text after the statement");
    return st;
  }

 private:
  bool is(Token::Kind k) const { return t_[k_].kind == k; }
  bool accept(Token::Kind k) {
    if (!is(k)) return false;
    ++k_;
    return true;
  }
  void expect(Token::Kind k, const char* what) {
    if (!accept(k)) fail(std::string("expected ") + what);
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptSyntaxError(line_, "syntax error: " + what);
  }

  // A sum is one node with all its terms, however many, so that its length costs no depth.
  Expr expr() {
    Expr first = unary();
    if (!is(Token::Kind::kPlus)) return first;
    Expr sum;
    sum.kind = Expr::Kind::kAdd;
    sum.items.push_back(std::move(first));
    while (accept(Token::Kind::kPlus))
      sum.items.push_back(unary());
    return sum;
  }

  // Every nesting (parentheses, braces, arguments, minus signs) passes through here. The reader, the
  // evaluator and the tree's destruction each go one call deeper for each level, so the depth is held
  // far below what the stack takes.
  Expr unary() {
    if (depth_ == kMostNesting) fail("expression nested too deeply");
    ++depth_;
    Expr e;
    if (accept(Token::Kind::kMinus)) {
      e.kind = Expr::Kind::kNegate;
      e.items.push_back(unary());
    } else {
      e = primary();
    }
    --depth_;
    return e;
  }

  Expr primary() {
    Expr e;
    const Token& t = t_[k_];
    switch (t.kind) {
      case Token::Kind::kNumber:
      case Token::Kind::kText:
      case Token::Kind::kLogical:
        e.literal = t.value;
        ++k_;
        return e;
      case Token::Kind::kNil:
        ++k_;
        return e;
      case Token::Kind::kName:
        e.name = t.name;
        ++k_;
        if (accept(Token::Kind::kOpen)) {
          e.kind = Expr::Kind::kCall;
          arguments(e);
        } else {
          e.kind = Expr::Kind::kVariable;
        }
        return e;
      case Token::Kind::kOpenBrace:
        ++k_;
        e.kind = Expr::Kind::kArray;
        if (!accept(Token::Kind::kCloseBrace)) {
          e.items.push_back(expr());
          while (accept(Token::Kind::kComma))
            e.items.push_back(expr());
          expect(Token::Kind::kCloseBrace, "'}'");
        }
        return e;
      case Token::Kind::kOpen:
        ++k_;
        e = expr();
        expect(Token::Kind::kClose, "')'");
        return e;
      default:
        fail("expected a value");
    }
  }

  // Arguments of a call after its '(': an empty position passes NIL, also the last one.
  void arguments(Expr& call) {
    if (accept(Token::Kind::kClose)) return;
    for (;;) {
      if (is(Token::Kind::kComma) || is(Token::Kind::kClose)) {
        Expr empty;
        empty.kind = Expr::Kind::kEmpty;
        call.items.push_back(std::move(empty));
      } else if (accept(Token::Kind::kAt)) {
        if (!is(Token::Kind::kName)) fail("expected a variable after '@'");
        Expr ref;
        ref.kind = Expr::Kind::kReference;
        ref.name = t_[k_].name;
        ++k_;
        call.items.push_back(std::move(ref));
      } else {
        call.items.push_back(expr());
      }
      if (accept(Token::Kind::kClose)) return;
      expect(Token::Kind::kComma, "',' or ')'");
    }
  }

  static constexpr size_t kMostNesting = 256;

  std::vector<Token> t_;
  int line_;
  size_t k_ = 0;
  size_t depth_ = 0;
};

bool is_comment_line(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  return first != std::string_view::npos && line[first] == '*';
}

}  // namespace

Script parse_script(std::string_view text) {
  Script script;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    ++number;
    if (!is_comment_line(line)) {
      Parser p(Lexer(line, number).tokens(), number);
      if (auto st = p.statement()) script.push_back(std::move(*st));
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  return script;
}

}  // namespace rt
