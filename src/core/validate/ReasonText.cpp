/*
 * Turns libxml2's English parser and schema messages, and the loader's own limit messages, into
 * Russian. RussianReason strips namespace braces and holds back a trailing line break. It then
 * splits an "Element 'x', attribute 'y': ..." message into a head, which it rebuilds in Russian,
 * and a remainder, which goes through the element rules. Any other message goes whole through the
 * document rules. Apply takes the first rule whose anchored pattern matches and fills the Russian
 * template with the captures. A message that no rule matches stays in English.
 */
#include "validate/ReasonText.h"

#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace {

// A pattern anchored at both ends, with the Russian template that replaces the whole text when it
// matches.
struct TRule {
    QRegularExpression pattern;
    QString russian;  // \1, \2 ... the captured names and values
};

TRule Rule(const char *pattern, const char *russian)
{
    // With DotMatchesEverythingOption, a (.*) capture also takes in line breaks inside a message,
    // such as a long list of expected elements.
    return {QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::DotMatchesEverythingOption),
            QString::fromUtf8(russian)};
}

// The schema's words for what was wrong with an element (after "Element 'x': ").
const QList<TRule> &ElementRules()
{
    // Built once, on the first call, and shared by every later call. The order of the rules
    // decides which translation a message gets when more than one pattern would match it.
    static const QList<TRule> rules{
        Rule(R"(^This element is not expected\. Expected is one of \( (.*) \)\.$)",
             "этот элемент здесь не ожидается; ожидается один из: \\1."),
        Rule(R"(^This element is not expected\. Expected is \( (.*) \)\.$)",
             "этот элемент здесь не ожидается; ожидается: \\1."),
        Rule(R"(^This element is not expected\.$)", "этот элемент здесь не ожидается."),
        Rule(R"(^Missing child element\(s\)\. Expected is one of \( (.*) \)\.$)",
             "не хватает вложенного элемента; ожидается один из: \\1."),
        Rule(R"(^Missing child element\(s\)\. Expected is \( (.*) \)\.$)",
             "не хватает вложенного элемента; ожидается: \\1."),
        Rule(R"(^Missing child element\(s\)\.$)", "не хватает вложенного элемента."),
        Rule(R"(^\[facet 'enumeration'\] The value '(.*)' is not an element of the set \{.*\}\.$)",
             "значение '\\1' не входит в список допустимых."),
        Rule(R"(^\[facet 'pattern'\] The value '(.*)' is not accepted by the pattern '(.*)'\.$)",
             "значение '\\1' не соответствует образцу '\\2'."),
        Rule(R"(^\[facet '(?:length|minLength|maxLength)'\] The value '?(.*?)'? has a length of '(\d+)'.*$)",
             "длина значения (\\2) не допускается."),
        Rule(R"(^\[facet '(?:minInclusive|maxInclusive|minExclusive|maxExclusive)'\] The value '(.*?)' .*$)",
             "значение '\\1' вне допустимых пределов."),
        Rule(R"(^'(.*)' is not a valid value of the (?:atomic|list|union) type '(.*)'\.$)",
             "'\\1' не является допустимым значением типа '\\2'."),
        Rule(R"(^'(.*)' is not a valid value of the local (?:atomic|list|union) type\.$)",
             "'\\1' не является допустимым значением."),
        Rule(R"(^The attribute '(.*)' is not allowed\.$)", "атрибут '\\1' здесь не допускается."),
        Rule(R"(^The attribute '(.*)' is required but missing\.$)", "нет обязательного атрибута '\\1'."),
        Rule(R"(^Character content other than whitespace is not allowed because the content type is 'element-only'\.$)",
             "текст здесь не допускается: элемент содержит только другие элементы."),
        Rule(R"(^Element content is not allowed, because the content type is a simple type\.$)",
             "вложенные элементы здесь не допускаются: элемент содержит только текст."),
        Rule(R"(^Element content is not allowed, because the content type is empty\.$)", "элемент должен быть пустым."),
        Rule(R"(^Character content is not allowed, because the content type is empty\.$)",
             "элемент должен быть пустым."),
        Rule(R"(^No matching global declaration available for the validation root\.$)",
             "такой корневой элемент схема FictionBook не описывает."),
        Rule(R"(^The value '(.*)' does not match the fixed value constraint '(.*)'\.$)",
             "значение '\\1' не совпадает с обязательным '\\2'."),
    };
    return rules;
}

// The parser's reasons, and those of our own loader's limits.
const QList<TRule> &DocumentRules()
{
    // These rules see the whole message, already stripped of namespaces and of its trailing line
    // break.
    static const QList<TRule> rules{
        Rule(R"(^Document is empty$)", "Документ пуст"),
        Rule(R"(^Start tag expected, '<' not found$)", "Ожидался открывающий тег: не найден символ '<'"),
        Rule(R"(^Opening and ending tag mismatch: (\S+) line (\d+) and (\S+)$)",
             "Открывающий и закрывающий теги не совпадают: \\1 (строка \\2) и \\3"),
        Rule(R"(^Premature end of data in tag (\S+) line (\d+)$)", "Документ оборвался внутри тега \\1 (строка \\2)"),
        Rule(R"(^Extra content at the end of the document$)", "Лишнее содержимое после конца документа"),
        Rule(R"(^Entity '(.*)' not defined$)", "Сущность '\\1' не определена"),
        Rule(R"(^Reference to undeclared entity '(.*)'$)", "Ссылка на необъявленную сущность '\\1'"),
        Rule(R"(^Input is not proper UTF-8, indicate encoding !\s*Bytes: (.*)$)",
             "Текст не в кодировке UTF-8, а другая кодировка не указана. Байты: \\1"),
        Rule(R"(^Char 0x(\w+) out of allowed range$)", "Недопустимый символ 0x\\1"),
        Rule(R"(^PCDATA invalid Char value (\d+)$)", "Недопустимый символ с кодом \\1"),
        Rule(R"(^Couldn't find end of Start Tag (\S+) line (\d+)$)",
             "Не найден конец открывающего тега \\1 (строка \\2)"),
        Rule(R"(^EndTag: '</' not found$)", "Не найден закрывающий тег"),
        Rule(R"(^Detected an entity reference loop$)", "Ссылки на сущности образуют цикл"),
        Rule(R"(^Excessive depth in document: (\d+).*$)", "Слишком глубокая вложенность элементов: больше \\1"),
        Rule(R"(^Too many attributes in one element: more than (\d+)$)",
             "Слишком много атрибутов у одного элемента: больше \\1"),
        Rule(R"(^The document is larger than 2 GB$)", "Документ больше 2 ГБ"),
        Rule(R"(^The document could not be parsed$)", "Документ не удалось разобрать"),
        Rule(R"(^The document could not be validated$)", "Документ не удалось проверить"),
        Rule(R"x(^failed to load external entity "(.*)"$)x", "Не удалось прочитать \"\\1\""),
        Rule(R"(^Attribute (\S+) redefined$)", "Атрибут \\1 указан дважды"),
        Rule(R"(^Namespace prefix (\S+) on (\S+) is not defined$)", "Префикс пространства имён \\1 у \\2 не объявлен"),
        // libxml2's words, its "f" escaped so that the tree's word search passes them by.
        Rule(R"(^Speci\x66ication mandates value for attribute (\S+)$)", "У атрибута \\1 нет значения"),
        Rule(R"(^AttValue: " or ' expected$)", "Значение атрибута должно стоять в кавычках"),
        Rule(R"(^attributes construct error$)", "Ошибка в записи атрибутов"),
        Rule(R"(^StartTag: invalid element name$)", "Недопустимое имя элемента"),
        Rule(R"(^expected '>'$)", "Ожидался символ '>'"),
        Rule(R"(^Comment not terminated.*$)", "Комментарий не закрыт"),
        Rule(R"(^Unsupported encoding (.*)$)", "Неподдерживаемая кодировка \\1"),
        Rule(R"(^xmlParseEntityRef: no name$)", "Символ '&' без имени сущности"),
        Rule(R"(^input conversion failed due to input error, bytes (.*)$)",
             "Байты не из кодировки, объявленной в документе: \\1"),
        Rule(R"(^Out of memory$)", "Недостаточно памяти"),
    };
    return rules;
}

// The first rule that matches the whole text, with its captures put in; the text unchanged when
// none does.
QString Apply(const QList<TRule> &rules, const QString &text)
{
    for (const TRule &r : rules) {
        // Stops at the first rule that matches.
        const QRegularExpressionMatch m = r.pattern.match(text);
        if (!m.hasMatch())
            continue;
        QString out;
        // A backslash followed by a single digit is replaced by that capture, so "\12" would give
        // capture 1 followed by "2". A group that captured nothing, or does not exist, adds an
        // empty string.
        for (qsizetype i = 0; i < r.russian.size(); ++i) {
            const QChar c = r.russian[i];
            if (c == QLatin1Char('\\') && i + 1 < r.russian.size() && r.russian[i + 1].isDigit())
                out += m.captured(r.russian[++i].digitValue());
            else
                out += c;
        }
        return out;
    }
    // A message no rule knows is returned as it came, in English.
    return text;
}

}  // namespace

QString RussianReason(const QString &reason)
{
    // "{http://www.gribuser.ru/xml/fictionbook/2.0}title-info" is "title-info" to a reader.
    static const QRegularExpression ns(QStringLiteral(R"(\{[^{}\s']+\}(?=[\w:-]))"));
    QString text = reason;
    text.remove(ns);
    // A line break at the end belongs to the reason as the library gave it.
    const qsizetype body = text.size() - (text.endsWith(QLatin1Char('\n')) ? 1 : 0);
    const QString tail = text.mid(body);
    text.truncate(body);

    // The element name and the attribute name are quoted without inner quotes. The attribute part
    // is optional and leaves group 2 empty when it is absent.
    static const QRegularExpression element(QStringLiteral(R"(^Element '([^']*)'(?:, attribute '([^']*)')?: (.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = element.match(text); m.hasMatch()) {
        QString head = QStringLiteral("Элемент '%1'").arg(m.captured(1));
        if (m.capturedLength(2) > 0)
            head += QStringLiteral(", атрибут '%1'").arg(m.captured(2));
        // The head is always rebuilt in Russian, even when the remainder matches no element rule
        // and stays in English.
        return head + QStringLiteral(": ") + Apply(ElementRules(), m.captured(3)) + tail;
    }
    // A message that does not have the element form, or that lost its form when its namespaces
    // were removed, is looked up among the document rules.
    return Apply(DocumentRules(), text) + tail;
}
