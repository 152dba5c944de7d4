// Mail sources copied whole: the headers and bodies of a message as the mail
// program keeps them, its text parts still in their transfer encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// The text with the body of every quoted-printable or base64 text part of a
// mail source decoded in place (soft line breaks removed, =XX and base64
// turned back into characters of the part's charset); nothing when the text
// has no such part. Non-text parts are left encoded. Linear in the length of
// the text, however many parts and boundaries it declares.
std::optional<std::u16string> DecodeMailSource(std::u16string_view text);

// The text with the mail bodies that were copied without their header
// decoded in place: every stretch of two or more base64 lines whose bytes are
// UTF-8 text, and then quoted-printable wherever the text shows its soft line
// breaks or encoded characters. Nothing when the text shows neither. Only a
// guess, as no header says what the body is: prose decodes as itself, and a
// stretch of message lines that happens to be base64 gives bytes that are no
// text and stays. Linear in the length of the text.
std::optional<std::u16string> DecodeBareBodies(std::u16string_view text);

// The base64 text, ignoring nothing: every character must belong to the
// alphabet, and "=" may only pad the end. Nothing when it is not such a text.
std::optional<std::string> DecodeBase64(std::string_view encoded);

}  // namespace tessaline
