/*
 * Turns a field descriptor into its 94-byte image and back. Both directions spell out the same
 * byte offsets, so a change to one must be made in the other too. Texts are blank-padded to fixed
 * widths on the way out, and the type name and index file lose that padding on the way in. The
 * name, choice file, choice items and unique flag are not in the image, so a descriptor read back
 * has their defaults until the caller fills them in.
 */
#include "main/storage/field_descriptor.h"

#include "main/storage/fixed_text.h"
#include "platform/bytes.h"

namespace kl {

char keyClassOf(std::string_view typeName) {
  std::string type = upperCase(trimRight(typeName));
  // Types not named here, DATE among them, fall to 'N'; case and trailing blanks do not matter, so
  // "Text  " gives 'T'.
  bool text = type == "TEXT" || type == "TEXT BLOCK" || type == "FORMATTED TEXT" || type == "CHOICE";
  return text ? 'T' : 'N';
}

std::string FieldDescriptor::toBytes() const {
  std::string b(kSize, '\0');
  b[0] = entryCode;
  putBytes(b, 1, padText(editMask, 20));
  putBytes(b, 21, integerBytes(decimals));
  b[23] = mandatorySetting;
  putBytes(b, 24, integerBytes(state));
  putBytes(b, 26, longBytes(offset));
  putBytes(b, 30, integerBytes(page));
  putBytes(b, 32, integerBytes(extraLines));
  putBytes(b, 34, padText(typeName, 14));
  putBytes(b, 48, integerBytes(choiceCount));
  b[50] = keyClass;
  b[51] = indexed;
  putBytes(b, 52, padText(indexFile, 12));
  putBytes(b, 64, integerBytes(derivationLine));
  putBytes(b, 66, integerBytes(userEntryFormula));
  putBytes(b, 68, integerBytes(mandatoryFormula));
  putBytes(b, 70, integerBytes(mandatoryMessage));
  std::string gap = reserved;
  // Exactly 8 bytes, since a longer text would run over screenRow at offset 80.
  gap.resize(8, '\0');
  putBytes(b, 72, gap);
  putBytes(b, 80, integerBytes(screenRow));
  putBytes(b, 82, integerBytes(screenColumn));
  putBytes(b, 84, integerBytes(displayWidth));
  putBytes(b, 86, integerBytes(length));
  putBytes(b, 88, integerBytes(enterable));
  putBytes(b, 90, integerBytes(styleColour));
  b[92] = hiddenDisplay;
  b[93] = styleCode;
  return b;
}

FieldDescriptor FieldDescriptor::fromBytes(std::string_view b) {
  FieldDescriptor f;
  f.entryCode = fixedChar(b, 0);
  // Left untrimmed, as the mask is kept at 20 characters.
  f.editMask = fixedText(b, 1, 20);
  f.decimals = getInteger(b, 21);
  f.mandatorySetting = fixedChar(b, 23);
  f.state = getInteger(b, 24);
  f.offset = getLong(b, 26);
  f.page = getInteger(b, 30);
  f.extraLines = getInteger(b, 32);
  f.typeName = trimRight(fixedText(b, 34, 14));
  f.choiceCount = getInteger(b, 48);
  f.keyClass = fixedChar(b, 50);
  f.indexed = fixedChar(b, 51);
  f.indexFile = trimRight(fixedText(b, 52, 12));
  f.derivationLine = getInteger(b, 64);
  f.userEntryFormula = getInteger(b, 66);
  f.mandatoryFormula = getInteger(b, 68);
  f.mandatoryMessage = getInteger(b, 70);
  f.reserved = b.size() >= 80 ? std::string(b.substr(72, 8)) : std::string(8, '\0');
  f.screenRow = getInteger(b, 80);
  f.screenColumn = getInteger(b, 82);
  f.displayWidth = getInteger(b, 84);
  f.length = getInteger(b, 86);
  f.enterable = getInteger(b, 88);
  f.styleColour = getInteger(b, 90);
  f.hiddenDisplay = fixedChar(b, 92);
  f.styleCode = fixedChar(b, 93);
  return f;
}

}  // namespace kl
