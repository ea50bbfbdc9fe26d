/*
 * Parses a filter text into a tree of And, Or, Not and Compare nodes and tests event records
 * against that tree. The Lexer hands out one token per call. The Parser pulls tokens by recursive
 * descent, where "or" binds loosest, then "and", and "not" and parentheses bind tightest. Each
 * comparison's value is converted to its field's type during the parse, so matching only walks the
 * tree and compares record fields with the stored values. Every failure throws FilterSyntaxError
 * with a 1-based character position.
 */
#include "store/filter_expression.h"

#include "settings/regional_formats.h"

#include <algorithm>
#include <optional>

namespace {

enum class Operator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// text is set for Field, Name, Text and Number tokens, and op only for Operator tokens. position
// is the 0-based index where the token starts, after any skipped spaces. A token whose kind is End
// marks the end of the input.
struct Token {
    enum class Kind { End, Field, Name, Text, Number, Operator, Open, Close };
    Kind kind = Kind::End;
    QString text;
    Operator op = Operator::Equal;
    qsizetype position = 0;
};

// Positions are 0-based inside the lexer but reported 1-based, so an error at index 0 reads "at
// character 1".
[[noreturn]] void syntaxError(const QString& message, qsizetype position) {
    throw FilterSyntaxError(
        QStringLiteral("%1 at character %2").arg(message).arg(position + 1).toStdString());
}

// Holds a reference to the text, which must outlive it; the Parser's lexer refers to the string
// passed to the Parser constructor.
class Lexer {
public:
    explicit Lexer(const QString& text_)
        : text(text_) {}

    Token next() {
        while (position < text.size() && text[position].isSpace())
            ++position;
        Token token;
        token.position = position;
        if (position >= text.size())
            return token;
        const QChar ch = text[position];
        if (ch == u'(' || ch == u')') {
            token.kind = ch == u'(' ? Token::Kind::Open : Token::Kind::Close;
            ++position;
        } else if (ch == u'[') {
            // The field name runs to the first ']' and has no escape, so a name cannot contain
            // ']'. Surrounding spaces are trimmed, so "[ Date ]" reads as Date.
            const qsizetype close = text.indexOf(u']', position + 1);
            if (close < 0)
                syntaxError(QStringLiteral("unclosed field name"), position);
            token.kind = Token::Kind::Field;
            token.text = text.mid(position + 1, close - position - 1).trimmed();
            position = close + 1;
        } else if (ch == u'\'') {
            token.kind = Token::Kind::Text;
            token.text = readQuoted();
        } else if (ch.isDigit() ||
                   (ch == u'-' && position + 1 < text.size() && text[position + 1].isDigit())) {
            // A '-' counts as a sign only directly before a digit, and only digits follow it. So
            // "-12" is a number, while "1.5" lexes as 1 and then fails at '.'.
            token.kind = Token::Kind::Number;
            const qsizetype start = position++;
            while (position < text.size() && text[position].isDigit())
                ++position;
            token.text = text.mid(start, position - start);
        } else if (ch.isLetter() || ch == u'_') {
            token.kind = Token::Kind::Name;
            const qsizetype start = position;
            while (position < text.size() &&
                   (text[position].isLetterOrNumber() || text[position] == u'_'))
                ++position;
            token.text = text.mid(start, position - start);
        } else {
            // Any character not handled above is read as an operator, so a stray character such as
            // '.' throws inside readOperator.
            token.kind = Token::Kind::Operator;
            token.op = readOperator();
        }
        return token;
    }

private:
    // Starts on the opening quote. A doubled quote yields one quote, so 'it''s' reads as it's.
    // Text without a closing quote reports the position of the opening quote.
    QString readQuoted() {
        QString value;
        const qsizetype start = position++;
        while (position < text.size()) {
            const QChar ch = text[position++];
            if (ch != u'\'') {
                value.append(ch);
            } else if (position < text.size() && text[position] == u'\'') {
                value.append(ch);
                ++position;
            } else {
                return value;
            }
        }
        syntaxError(QStringLiteral("unclosed text"), start);
    }

    Operator readOperator() {
        const QStringView rest = QStringView(text).mid(position);
        // Two-character spellings must come before their one-character prefixes because the first
        // match wins. Otherwise "<=" would match '<' and leave '=' as a separate token that fails
        // as an operand. Both "<>" and "!=" mean NotEqual.
        static const std::array<std::pair<const char16_t*, Operator>, 7> operators = {{
            {u"<>", Operator::NotEqual},
            {u"<=", Operator::LessOrEqual},
            {u">=", Operator::GreaterOrEqual},
            {u"!=", Operator::NotEqual},
            {u"=", Operator::Equal},
            {u"<", Operator::Less},
            {u">", Operator::Greater},
        }};
        for (const auto& [spelling, op] : operators) {
            const QStringView view(spelling);
            if (rest.startsWith(view)) {
                position += view.size();
                return op;
            }
        }
        syntaxError(QStringLiteral("unexpected '%1'").arg(text[position]), position);
    }

    const QString& text;
    qsizetype position = 0;
};

// A field compared with a value converted once to the field's type.
struct Comparison {
    // field indexes eventFields. Only the member matching the field's type is used: number for
    // integer, auto-increment and boolean fields, and otherwise text, date or time.
    int field = 0;
    Operator op = Operator::Equal;
    qint64 number = 0;
    QString text;
    QDate date;
    QTime time;
};

// Uses only operator<, so it serves dates and times as well as integers, and returns -1, 0 or 1.
template <typename T> int threeWay(const T& left, const T& right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Returns the sign of the record's field compared with the stored value, with the field first.
// Text is compared without case, so a stored 'anna' equals a record's "Anna". A text comparison
// may return any negative or positive number, which holds reads only by its sign.
int compareField(const EventRecord& record, const Comparison& comparison) {
    const int field = comparison.field;
    switch (eventFields[field].type) {
    case FieldType::String:
        return eventText(record, field).compare(comparison.text, Qt::CaseInsensitive);
    case FieldType::Date:
        return threeWay(eventDate(record, field), comparison.date);
    case FieldType::Time:
        return threeWay(eventTime(record, field), comparison.time);
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::Boolean:
        return threeWay(eventNumber(record, field), comparison.number);
    }
    return 0;
}

// For example, an order of -3 from a text comparison satisfies Less, LessOrEqual and NotEqual.
bool holds(Operator op, int order) {
    switch (op) {
    case Operator::Equal:
        return order == 0;
    case Operator::NotEqual:
        return order != 0;
    case Operator::Less:
        return order < 0;
    case Operator::Greater:
        return order > 0;
    case Operator::LessOrEqual:
        return order <= 0;
    case Operator::GreaterOrEqual:
        return order >= 0;
    }
    return false;
}

// The operator seen from the other side: 'x' < [F] is [F] > 'x'.
Operator mirrored(Operator op) {
    switch (op) {
    case Operator::Less:
        return Operator::Greater;
    case Operator::Greater:
        return Operator::Less;
    case Operator::LessOrEqual:
        return Operator::GreaterOrEqual;
    case Operator::GreaterOrEqual:
        return Operator::LessOrEqual;
    default:
        return op;
    }
}

// Only Name tokens can be keywords, so a bracketed [and] is a field and a quoted 'and' is text.
bool isKeyword(const Token& token, QLatin1StringView word) {
    return token.kind == Token::Kind::Name && token.text.compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

// depth counts the levels from this node down to its deepest leaf, where a Compare leaf counts 1.
// And and Or use both children, Not uses only left, and Compare uses neither but reads comparison.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Compare };
    Kind kind = Kind::Compare;
    int depth = 1;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    Comparison comparison;

    // && and || stop early, so the right subtree is skipped once the left one decides the result.
    bool matches(const EventRecord& record) const {
        switch (kind) {
        case Kind::And:
            return left->matches(record) && right->matches(record);
        case Kind::Or:
            return left->matches(record) || right->matches(record);
        case Kind::Not:
            return !left->matches(record);
        case Kind::Compare:
            return holds(comparison.op, compareField(record, comparison));
        }
        return false;
    }
};

namespace {

using Node = FilterExpression::Node;

// The constructor reads the first token, so current always holds the next unconsumed token. Each
// grammar method leaves current on the token after what it consumed.
class Parser {
public:
    explicit Parser(const QString& text)
        : lexer(text) {
        advance();
    }

    // Text after a complete expression is rejected rather than ignored.
    std::unique_ptr<Node> parse() {
        std::unique_ptr<Node> root = expression();
        if (current.kind != Token::Kind::End)
            syntaxError(QStringLiteral("unexpected '%1'").arg(current.text), current.position);
        return root;
    }

private:
    // Parentheses and "not" nest by recursion, and the tree is tested and
    // freed by recursion too; a limit keeps typed text from exhausting the stack.
    static constexpr int maxNesting = 100;
    // And/or chains make a tree as deep as they are long.
    static constexpr int maxDepth = 1000;

    // Adds one level for the life of a scope and removes it on exit, including when a syntax error
    // unwinds the stack. The limit is checked on entry, so the 101st nested "not" or "(" throws.
    class NestingLevel {
    public:
        explicit NestingLevel(Parser& owner)
            : parser(owner) {
            if (++parser.nesting > maxNesting)
                syntaxError(QStringLiteral("nested too deeply"), parser.current.position);
        }
        ~NestingLevel() { --parser.nesting; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        Parser& parser;
    };

    void advance() { current = lexer.next(); }

    // A Not passes a null right child, which counts as depth 0. Example: "c1 or c2 or c3" builds
    // Or(Or(c1,c2),c3) with depths 2 and then 3. A chain of n comparisons is therefore n deep, and
    // 1001 of them throw.
    std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left,
                               std::unique_ptr<Node> right) const {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->depth = 1 + std::max(left->depth, right ? right->depth : 0);
        if (node->depth > maxDepth)
            syntaxError(QStringLiteral("too long"), current.position);
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Left-associative, and because term runs inside it, "a or b and c" groups as a or (b and c).
    std::unique_ptr<Node> expression() {
        std::unique_ptr<Node> node = term();
        while (isKeyword(current, QLatin1StringView("or"))) {
            advance();
            node = join(Node::Kind::Or, std::move(node), term());
        }
        return node;
    }

    std::unique_ptr<Node> term() {
        std::unique_ptr<Node> node = factor();
        while (isKeyword(current, QLatin1StringView("and"))) {
            advance();
            node = join(Node::Kind::And, std::move(node), factor());
        }
        return node;
    }

    // "not" applies to the next factor only, so "not a and b" means (not a) and b. A group in
    // parentheses returns the inner tree itself and adds no node or depth.
    std::unique_ptr<Node> factor() {
        if (isKeyword(current, QLatin1StringView("not"))) {
            const NestingLevel level(*this);
            advance();
            return join(Node::Kind::Not, factor(), nullptr);
        }
        if (current.kind == Token::Kind::Open) {
            const NestingLevel level(*this);
            advance();
            std::unique_ptr<Node> inner = expression();
            if (current.kind != Token::Kind::Close)
                syntaxError(QStringLiteral("missing ')'"), current.position);
            advance();
            return inner;
        }
        return comparison();
    }

    // Accepts a field, name, text or number token; an operator, a parenthesis or the end of input
    // throws here.
    Token operand() {
        const Token token = current;
        if (token.kind != Token::Kind::Field && token.kind != Token::Kind::Name &&
            token.kind != Token::Kind::Text && token.kind != Token::Kind::Number)
            syntaxError(QStringLiteral("a field or a value expected"), token.position);
        advance();
        return token;
    }

    // Text and number tokens yield nullopt. A bare or bracketed name must give a non-negative
    // field position or it throws, so an unquoted word is always treated as a field, never as
    // text.
    static std::optional<int> fieldOf(const Token& token) {
        if (token.kind != Token::Kind::Field && token.kind != Token::Kind::Name)
            return std::nullopt;
        const int position = eventFieldPosition(token.text);
        if (position < 0)
            syntaxError(QStringLiteral("unknown field '%1'").arg(token.text), token.position);
        return position;
    }

    // Both operands are read before either is looked up as a field, and exactly one side must be a
    // field: [A] = [B] and 1 = 2 both throw. With the value on the left the operator is mirrored,
    // so 5 < [F] is stored as [F] > 5, and compareField can always put the field first.
    std::unique_ptr<Node> comparison() {
        const Token left = operand();
        if (current.kind != Token::Kind::Operator)
            syntaxError(QStringLiteral("a comparison expected"), current.position);
        Operator op = current.op;
        advance();
        const Token right = operand();

        const std::optional<int> leftField = fieldOf(left);
        const std::optional<int> rightField = fieldOf(right);
        if (leftField.has_value() == rightField.has_value())
            syntaxError(QStringLiteral("a comparison needs one field and one value"),
                        left.position);
        const Token& value = leftField ? right : left;
        if (!leftField)
            op = mirrored(op);

        auto node = std::make_unique<Node>();
        node->comparison = convert(leftField ? *leftField : *rightField, op, value);
        return node;
    }

    [[noreturn]] static void wrongValue(int field, const Token& value) {
        syntaxError(QStringLiteral("'%1' is no value for %2")
                        .arg(value.text, QLatin1StringView(eventFields[field].name)),
                    value.position);
    }

    // Converting while parsing means a bad value fails at construction, not while matching. A
    // string field takes the token text of any kind, so [F] = 12 compares with "12". Integer
    // fields accept digits, quoted or not, after trimming. Boolean fields accept true, false, 1 or
    // 0, with any letter case. Dates and times must be quoted text.
    static Comparison convert(int field, Operator op, const Token& value) {
        Comparison comparison;
        comparison.field = field;
        comparison.op = op;
        switch (eventFields[field].type) {
        case FieldType::String:
            comparison.text = value.text;
            break;
        case FieldType::AutoIncrement:
        case FieldType::Integer: {
            bool ok = false;
            comparison.number = value.text.trimmed().toLongLong(&ok);
            if (!ok)
                wrongValue(field, value);
            break;
        }
        case FieldType::Boolean: {
            const QString text = value.text.trimmed();
            if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1")
                comparison.number = 1;
            else if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
                comparison.number = 0;
            else
                wrongValue(field, value);
            break;
        }
        case FieldType::Date: {
            const std::optional<QDate> date = parseDate(value.text);
            // Both tests throw before *date is read, so a value that does not parse never reaches
            // the dereference.
            if (value.kind != Token::Kind::Text || !date)
                wrongValue(field, value);
            comparison.date = *date;
            break;
        }
        case FieldType::Time: {
            const std::optional<QTime> time = parseTime(value.text);
            if (value.kind != Token::Kind::Text || !time)
                wrongValue(field, value);
            comparison.time = *time;
            break;
        }
        }
        return comparison;
    }

    Lexer lexer;
    Token current;
    int nesting = 0;
};

} // namespace

FilterExpression::FilterExpression() = default;

// Text that is empty or only whitespace leaves root null, which matches everything. Any parse
// error propagates out of the constructor.
FilterExpression::FilterExpression(const QString& text) {
    if (!text.trimmed().isEmpty())
        root = Parser(text).parse();
}

FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

// A null root, as in a default-constructed or moved-from expression, accepts every record.
bool FilterExpression::matches(const EventRecord& record) const {
    return root == nullptr || root->matches(record);
}
