// The imports without the screen: each kind into a form of the sample's shape, with
// sources written by independent tools (Python's csv module, python3-dbf, shapelib's
// dbfcreate and dbfadd), judged by the bytes of the data file and by an independent reader
// of the index files.
#include <gtest/gtest.h>

#include <fstream>

#include "main/admin/dbase_file.h"
#include "main/admin/dbase_structure_report.h"
#include "main/admin/import_run.h"
#include "main/admin/source_encoding.h"
#include "main/console/message_file.h"
#include "main/storage/form_files.h"
#include "main/storage/form_locks.h"
#include "platform/bytes.h"
#include "tests/storage/pack_fixture.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

using testing::FieldSpec;

// The texts come from the built sample directory, so the test's own directory needs no KL.MSG.
std::vector<std::string> shippedBlock(MessageBlock block) {
  PosixFileSystem sample(testing::builtSampleDirectory(), {});
  return readMessageBlock(sample, "KL.MSG", block);
}

// Keeps the progress texts in order, so a test can check the last one and with it the final count.
struct SilentProgress : ImportProgress {
  std::vector<std::string> lines;
  void progress(std::string_view text) override { lines.emplace_back(text); }
};

// Runs a script with Debian's own Python, where python3-dbf lives.
void python(const testing::TempDirectory& dir, const std::string& script) {
  // The script runs inside the test's directory, so the relative file names in it land where the
  // import looks for them. A failed ASSERT returns from this helper only; the calling test carries
  // on.
  dir.write("make.py", script);
  std::string command = "cd '" + dir.path() + "' && /usr/bin/python3 -W ignore make.py";
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
}
void shell(const testing::TempDirectory& dir, const std::string& command) {
  std::string line = "cd '" + dir.path() + "' && " + command + " >/dev/null";
  ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// Each test starts from a fresh CUST with three records, the middle one deleted, and calls
// runImport directly. Results are judged by the bytes of the data file, by the outcome and, in
// several tests, by a check of the index files.
class Import : public ::testing::Test {
 protected:
  // The pack fixture's form CUST: NAME (TEXT 6) and AMOUNT (FIXED POINT) indexed, NOTE (TEXT 4).
  void SetUp() override { d.writeForm("CUST", testing::packData("LDL")); }

  // Writes a definition without a data file, so a test can tell a refused import by the .DAT that
  // never appears.
  void writeForm(const std::string& base, std::vector<FieldSpec> fields) {
    testing::DefinitionSpec spec;
    spec.fields = std::move(fields);
    d.dir.write(base + ".DEF", spec.bytes());
  }

  ImportOutcome run(ImportKind kind, const std::string& source, ImportMode mode = ImportMode::Replace,
                    const std::string& base = "CUST", uint64_t skip = 0) {
    return runImport(d.storage, {kind, base, "\"Customers\"", source, mode, skip}, texts, progress);
  }

  // The records of the data file, each without its status byte and lock word.
  std::vector<std::string> values(const std::string& base, int recordLength) {
    std::vector<std::string> out;
    std::string data = d.dir.read(base + ".DAT");
    // Steps by whole records; a partial one at the end is skipped here and caught by the remainder
    // check below.
    for (size_t at = 0; at + recordLength <= data.size(); at += recordLength) {
      // The explicit length 3 keeps the two zero bytes, which a plain literal would lose at the
      // first of them.
      EXPECT_EQ(data.substr(at, 3), std::string("L\0\0", 3));
      out.push_back(data.substr(at + 3, recordLength - 3));
    }
    EXPECT_EQ(data.size() % recordLength, 0u);
    return out;
  }
  // Builds the 18 bytes of a CUST record after its three leading ones: 6 of name, 8 of amount, 4
  // of note. A missing amount is eight spaces, which differs from the stored number 0.
  static std::string cust(std::string_view name, std::optional<double> amount, std::string_view note) {
    return padText(name, 6) + (amount ? doubleBytes(*amount) : std::string(8, ' ')) + padText(note, 4);
  }

  testing::PackDirectory d;
  std::vector<std::string> texts = shippedBlock(kImportBlock);
  SilentProgress progress;
};

TEST_F(Import, DelimitedValuesFillTheFieldsInOrder) {
  // Values are unquoted first and cut to the field's length afterwards: the doubled quotes give
  // say "hi", and six characters of that are say "h. In the last case the quote after 5 is never
  // closed, so both commas belong to the first value and the other two fields stay blank.
  struct Case {
    const char* name;
    std::string line;
    std::string record;
  } cases[] = {
      {"allValues", "Ann,12.5,vip", cust("Ann", 12.5, "vip")},
      {"fewerValuesLeaveBlanks", "Bob,3", cust("Bob", 3, "")},
      {"oneValueOnly", "Cy", cust("Cy", std::nullopt, "")},
      {"moreValuesAreLeftOut", "Di,1,a,extra,more", cust("Di", 1, "a")},
      {"longTextsAreCut", "Eleanor,2,abcdefg", cust("Eleano", 2, "abcd")},
      {"emptyNumberIsBlank", "Fay,,x", cust("Fay", std::nullopt, "x")},
      {"quotedDelimiter", "\"G,H\",4,\"n\"", cust("G,H", 4, "n")},
      {"doubledQuoteIsOneQuote", "\"say \"\"hi\"\"\",5,", cust("say \"h", 5, "")},
      // A quote inside a value still switches quoting on: the delimiter after it is text.
      {"quoteInsideAValueStays", "5\" di,6,", cust("5\" di,", std::nullopt, "")},
  };
  // Replace is the default mode, so each case drops the record of the one before and exactly one
  // is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.dir.write("IN.CSV", c.line + "\r\n");
    ImportOutcome outcome = run(ImportKind::Delimited, "IN.CSV");
    EXPECT_EQ(outcome.status, ImportStatus::Imported);
    EXPECT_EQ(values("CUST", testing::kPackRecordLength), std::vector<std::string>{c.record});
  }
}

TEST_F(Import, CsvFromPythonWithLinuxAndDosLineEnds) {
  // The backslashes are doubled so that the escape sequence, not the line end itself, reaches the
  // Python source.
  for (const char* ending : {"\\n", "\\r\\n"}) {
    SCOPED_TRACE(ending);
    python(d.dir, std::string("import csv\nwith open('P.CSV', 'w', newline='') as f:\n"
                              "  w = csv.writer(f, lineterminator='") +
                      ending + "')\n  w.writerows([['a,b', 1], ['q\"r', 2.25], ['plain', -3], ['', 4]])\n");
    ImportOutcome outcome = run(ImportKind::Delimited, "P.CSV");
    EXPECT_EQ(outcome.records, 4);
    EXPECT_EQ(
        values("CUST", testing::kPackRecordLength),
        (std::vector<std::string>{cust("a,b", 1, ""), cust("q\"r", 2.25, ""), cust("plain", -3, ""), cust("", 4, "")}));
    EXPECT_EQ(d.indexFaults("CUST"), "");
  }
}

TEST_F(Import, AppendKeepsTheLiveRecordsAndReplaceDropsThem) {
  d.dir.write("IN.CSV", "New,9,n\r\n");
  run(ImportKind::Delimited, "IN.CSV", ImportMode::Append);
  // The deleted middle record is not carried over: the live R1 and R3 come first, then the new
  // one.
  EXPECT_EQ(values("CUST", testing::kPackRecordLength),
            (std::vector<std::string>{cust("R1", 1, ""), cust("R3", 3, ""), cust("New", 9, "n")}));
  EXPECT_EQ(d.indexFaults("CUST"), "");
  run(ImportKind::Delimited, "IN.CSV", ImportMode::Replace);
  EXPECT_EQ(values("CUST", testing::kPackRecordLength), std::vector<std::string>{cust("New", 9, "n")});
  EXPECT_EQ(d.indexFaults("CUST"), "");
  // Neither the pack's file nor the staging file may be left behind after the two imports.
  EXPECT_FALSE(d.dir.exists("CUST.PAK"));
  EXPECT_FALSE(d.files.exists(kImportStaging));
}

// Another terminal on the directory: while it reads the form in a record loop the import
// is refused untouched; while the import runs, that terminal's saves are kept out, so none
// can be left out of the copied records or land in a data file the pack then replaces.
TEST_F(Import, AnotherTerminalsUseOfTheFormIsNeverImportedUnder) {
  const std::string before = d.dir.read("CUST.DAT");
  FormLocks otherTerminal(d.files, std::chrono::milliseconds{20});
  ASSERT_TRUE(otherTerminal.lockRequest("CUST", kLockReading));
  d.dir.write("IN.CSV", "New,9,n\r\n");
  EXPECT_EQ(run(ImportKind::Delimited, "IN.CSV", ImportMode::Append).status, ImportStatus::Refused);
  EXPECT_EQ(d.dir.read("CUST.DAT"), before);
  EXPECT_FALSE(d.files.exists(kImportStaging));
  // Without this release the second import below would be refused like the first.
  otherTerminal.lockRelease("CUST", kLockReading);

  // The import calls progress while it is at work, so each call tries to save in the middle of it.
  // A granted access ends with the try block and is only counted.
  struct SaveMeanwhile : ImportProgress {
    FormLocks& other;
    int refused = 0, granted = 0;
    explicit SaveMeanwhile(FormLocks& locks) : other(locks) {}
    void progress(std::string_view) override {
      try {
        FormAccess save(&other, "CUST", FormAccessKind::Write);
        ++granted;
      } catch (const FormBusy&) {
        ++refused;
      }
    }
  } saves(otherTerminal);
  ImportOutcome outcome = runImport(
      d.storage, {ImportKind::Delimited, "CUST", "\"Customers\"", "IN.CSV", ImportMode::Append, 0}, texts, saves);
  EXPECT_EQ(outcome.status, ImportStatus::Imported);
  // At least one refusal must be seen; otherwise zero granted saves would also be the result if
  // progress had never been called.
  EXPECT_GT(saves.refused, 0);
  EXPECT_EQ(saves.granted, 0);
  EXPECT_EQ(values("CUST", testing::kPackRecordLength),
            (std::vector<std::string>{cust("R1", 1, ""), cust("R3", 3, ""), cust("New", 9, "n")}));
  EXPECT_NO_THROW(FormAccess(&otherTerminal, "CUST", FormAccessKind::Write)) << "let go once the import ended";
}

TEST_F(Import, FormsWithFieldsAnImportCannotFillAreRefusedUntouched) {
  const std::string before = d.dir.read("CUST.DAT");
  d.dir.write("IN.TXT", "a\r\nb\r\nc\r\n");
  // The line import copies text only; CUST has a FIXED POINT field.
  EXPECT_EQ(run(ImportKind::Lines, "IN.TXT").status, ImportStatus::UnsupportedField);
  // A field type that the import cannot fill is enough to refuse the whole form, even though NAME
  // alone would fit.
  writeForm("DATED", {{.name = "NAME", .length = 6}, {.name = "WHEN", .type = "DATE", .length = 8}});
  EXPECT_EQ(run(ImportKind::Delimited, "IN.TXT", ImportMode::Replace, "DATED").status, ImportStatus::UnsupportedField);
  EXPECT_FALSE(d.dir.exists("DATED.DAT"));
  EXPECT_EQ(run(ImportKind::Delimited, "MISSING.CSV").status, ImportStatus::SourceMissing);
  EXPECT_EQ(d.dir.read("CUST.DAT"), before);
}

TEST_F(Import, FixedLengthBlocksRoundHalvesToEven) {
  // One block is 60 + 40 = 100 bytes, and a stored record is 103 with its three leading bytes.
  writeForm("BLOCKS", {{.name = "A", .length = 60}, {.name = "B", .length = 40}});
  std::string source;
  for (int i = 0; i < 1150; ++i) source += static_cast<char>('a' + i % 26);
  d.dir.write("F.TXT", source);
  // 1,150 bytes are 11.5 blocks, which rounds to the even 12; the last block has only 50 bytes and
  // is filled up with spaces.
  EXPECT_EQ(run(ImportKind::FixedLength, "F.TXT", ImportMode::Replace, "BLOCKS").records, 12);
  std::vector<std::string> twelve = values("BLOCKS", 103);
  ASSERT_EQ(twelve.size(), 12u);
  EXPECT_EQ(twelve[0], source.substr(0, 100));
  EXPECT_EQ(twelve[11], source.substr(1100) + std::string(50, ' '));
  EXPECT_EQ(progress.lines.back(), "Importing Record 12");

  d.dir.write("F.TXT", source.substr(0, 1050));
  // 1,050 bytes are 10.5 blocks, which rounds to the even 10. The last 50 bytes are dropped, so
  // the final record starts at byte 900.
  EXPECT_EQ(run(ImportKind::FixedLength, "F.TXT", ImportMode::Replace, "BLOCKS").records, 10);
  EXPECT_EQ(values("BLOCKS", 103).back(), source.substr(900, 100));
  // Skipped bytes come off the front: 1,150 - 150 = 1,000 bytes, 10 blocks.
  d.dir.write("F.TXT", source);
  EXPECT_EQ(run(ImportKind::FixedLength, "F.TXT", ImportMode::Replace, "BLOCKS", 150).records, 10);
  EXPECT_EQ(values("BLOCKS", 103).front(), source.substr(150, 100));
}

TEST_F(Import, LineImportTakesOneLinePerField) {
  writeForm("LINES", {{.name = "A", .length = 3}, {.name = "B", .length = 3}, {.name = "C", .length = 3}});
  // Seven lines with all three kinds of line end, and none after the last. With three fields to a
  // record they make three records: "sixth" is cut to three characters, and "7" leaves two fields
  // blank.
  d.dir.write("L.TXT", "1\r\n2\r\n3\n4\r5\r\nsixth\r\n7");
  EXPECT_EQ(run(ImportKind::Lines, "L.TXT", ImportMode::Replace, "LINES").records, 3);
  EXPECT_EQ(values("LINES", 12), (std::vector<std::string>{"1  2  3  ", "4  5  six", "7        "}));
  // The progress text counts source lines here, not records: 7 against 3.
  EXPECT_EQ(progress.lines.back(), "Importing Line 7");
}

TEST_F(Import, Utf8AndCodePage437SourcesStoreTheSameBytes) {
  const std::string cp437 = "M\x81ller,1,caf\x82\r\n";  // ü and é in code page 437
  const std::string utf8 = "M\xC3\xBCller,1,caf\xC3\xA9\r\n";
  std::vector<std::string> stored;
  // The third source is the UTF-8 one behind a byte order mark, which must not end up in the first
  // name.
  for (const std::string& source : {cp437, utf8, std::string(kUtf8ByteOrderMark) + utf8}) {
    d.dir.write("U.CSV", source);
    ImportOutcome outcome = run(ImportKind::Delimited, "U.CSV");
    EXPECT_EQ(outcome.unconverted, 0);
    stored.push_back(d.dir.read("CUST.DAT"));
  }
  EXPECT_EQ(stored[0], stored[1]);
  EXPECT_EQ(stored[0], stored[2]);
  EXPECT_EQ(values("CUST", testing::kPackRecordLength).front(), cust("M\x81ller", 1, "caf\x82"));
  // The euro sign and a CJK character have no byte in code page 437.
  d.dir.write("U.CSV",
              "\xE2\x82\xAC"
              "5,2,\xE4\xB8\xAD\r\n");
  ImportOutcome outcome = run(ImportKind::Delimited, "U.CSV");
  // The count is of characters, not bytes: each of the two takes three bytes in UTF-8 and is
  // stored as a single question mark.
  EXPECT_EQ(outcome.unconverted, 2);
  EXPECT_EQ(values("CUST", testing::kPackRecordLength).front(), cust("?5", 2, "?"));
}

// NAME C 10, QTY N 5.0, PRICE N 8.2, RATE F 10.3, BORN D, OK L, NOTES M; the second of
// three records deleted; texts in code page 437.
const char* kPythonDbf = R"(import dbf, datetime
t = dbf.Table('PY.DBF', 'NAME C(10); QTY N(5,0); PRICE N(8,2); RATE F(10,3); BORN D; OK L; NOTES M', dbf_type='db3', codepage='cp437')
t.open(dbf.READ_WRITE)
t.append(('Zo\u00eb', 3, 1.5, 0.125, datetime.date(1999, 12, 31), True, 'a memo'))
t.append(('gone', 1, 1, 1, None, False, ''))
t.append(('Max', -20, 1234.56, 2.5, datetime.date(2024, 2, 29), False, ''))
dbf.delete(t[1])
t.close()
dbf.Table('EMPTY.DBF', 'NAME C(10); QTY N(5,0)', dbf_type='db3').close()
)";

// A form that fits PY.DBF: numbers take 8 bytes whatever their width in the file, the date goes
// into a TEXT of 8 and the logical into a TEXT of 1. NOTES has no field here, because memos are
// not imported.
std::vector<FieldSpec> pythonDbfForm() {
  return {{.name = "NAME", .length = 10},
          {.name = "QTY", .type = "INTEGER", .length = 8},
          {.name = "PRICE", .type = "FIXED POINT", .length = 8, .decimals = "2"},
          {.name = "RATE", .type = "FLOATING PT", .length = 8},
          {.name = "BORN", .length = 8, .indexed = "Yes"},
          {.name = "OK", .length = 1}};
}

TEST_F(Import, DbaseFilesFromPythonDbf) {
  python(d.dir, kPythonDbf);
  writeForm("ITEMS", pythonDbfForm());
  ImportOutcome outcome = run(ImportKind::Dbase, "PY.DBF", ImportMode::Replace, "ITEMS");
  EXPECT_EQ(outcome.status, ImportStatus::Imported);
  EXPECT_EQ(outcome.records, 2);  // the deleted record is left out
  // The record length is 3 leading bytes, 10 of name, three numbers of 8, the date and the
  // logical, 46 in all. The ë is expected as byte 0x89 of code page 437.
  EXPECT_EQ(values("ITEMS", 3 + 10 + 8 * 3 + 8 + 1),
            (std::vector<std::string>{
                padText("Zo\x89", 10) + doubleBytes(3) + doubleBytes(1.5) + doubleBytes(0.125) + "19991231T",
                padText("Max", 10) + doubleBytes(-20) + doubleBytes(1234.56) + doubleBytes(2.5) + "20240229F"}));
  EXPECT_EQ(d.indexFaults("ITEMS"), "");

  writeForm("NAMES", {{.name = "NAME", .length = 10}, {.name = "QTY", .type = "INTEGER", .length = 8}});
  // The table has a header but no records; that gives a count of 0 and no data.
  EXPECT_EQ(run(ImportKind::Dbase, "EMPTY.DBF", ImportMode::Replace, "NAMES").records, 0);
  EXPECT_EQ(d.dir.read("NAMES.DAT"), "");
}

TEST_F(Import, DbaseFilesFromShapelib) {
  shell(d.dir, "dbfcreate SHP.DBF -s CITY 12 -n COUNT 6 0 -n RATE 10 3");
  // The literal is split after \xB8 because the b that follows is a hex digit and would be read as
  // part of the escape.
  shell(d.dir,
        "dbfadd SHP.DBF 'K\xC3\xB8"
        "benhavn' 12 3.5");
  shell(d.dir, "dbfadd SHP.DBF Oslo -7 0.001");
  writeForm("CITIES", {{.name = "CITY", .length = 12},
                       {.name = "COUNT", .type = "INTEGER", .length = 8, .indexed = "Yes"},
                       {.name = "RATE", .type = "FIXED POINT", .length = 8, .decimals = "3"}});
  ImportOutcome outcome = run(ImportKind::Dbase, "SHP.DBF", ImportMode::Replace, "CITIES");
  EXPECT_EQ(outcome.records, 2);
  EXPECT_EQ(outcome.unconverted, 1);  // ø is not in code page 437
  EXPECT_EQ(values("CITIES", 31),
            (std::vector<std::string>{padText("K?benhavn", 12) + doubleBytes(12) + doubleBytes(3.5),
                                      padText("Oslo", 12) + doubleBytes(-7) + doubleBytes(0.001)}));
  EXPECT_EQ(d.indexFaults("CITIES"), "");
}

TEST_F(Import, DbaseFilesThatDoNotFitOrAreNoDbaseAreRefused) {
  python(d.dir, kPythonDbf);
  // The first pair that does not match is reported from both sides. In the last case the form has
  // run out of fields when QTY comes up, so its side is empty.
  struct Case {
    const char* name;
    std::vector<FieldSpec> form;
    std::string dbaseField, formField;
  } cases[] = {
      {"textLength", {{.name = "NAME", .length = 12}}, "NAME C 10", "NAME TEXT 12"},
      {"numberIntoText", {{.name = "NAME", .length = 10}, {.name = "QTY", .length = 5}}, "QTY N 5", "QTY TEXT 5"},
      {"formHasFewerFields", {{.name = "NAME", .length = 10}}, "QTY N 5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeForm("MISFIT", c.form);
    ImportOutcome outcome = run(ImportKind::Dbase, "PY.DBF", ImportMode::Replace, "MISFIT");
    EXPECT_EQ(outcome.status, ImportStatus::Misfit);
    EXPECT_EQ(outcome.dbaseField, c.dbaseField);
    EXPECT_EQ(outcome.formField, c.formField);
    EXPECT_FALSE(d.dir.exists("MISFIT.DAT"));
  }
  std::vector<FieldSpec> more = pythonDbfForm();
  // The opposite case: the file's importable fields are used up and the form still has one to
  // fill, so that field is named.
  more.push_back({.name = "EXTRA", .length = 2});
  writeForm("MISFIT", more);
  EXPECT_EQ(run(ImportKind::Dbase, "PY.DBF", ImportMode::Replace, "MISFIT").formField, "EXTRA TEXT 2");

  const std::string before = d.dir.read("CUST.DAT");
  // This text is long enough to hold a dBASE header and has to be refused for its content; "short"
  // below has fewer than the header's 32 bytes.
  d.dir.write("TEXT.DBF", "NAME,AMOUNT\r\nAnn,1\r\n" + std::string(100, 'x'));
  EXPECT_EQ(run(ImportKind::Dbase, "TEXT.DBF").status, ImportStatus::NotDbase);
  d.dir.write("TEXT.DBF", "short");
  EXPECT_EQ(run(ImportKind::Dbase, "TEXT.DBF").status, ImportStatus::NotDbase);
  EXPECT_EQ(d.dir.read("CUST.DAT"), before);
}

TEST_F(Import, StructureReportNamesTheMatchingFormFields) {
  python(d.dir, kPythonDbf);
  std::optional<DbaseHeader> header = readDbaseHeader(*d.files.open("PY.DBF", OpenMode::Read));
  ASSERT_TRUE(header);
  // The header counts the deleted record too, so the report says 3 where the import of the same
  // file brings in 2.
  EXPECT_EQ(header->recordCount, 3);
  writeStructureReport(d.files, dbaseStructureLines(*header, "PY.DBF", shippedBlock(kDbaseReportBlock)));
  const std::string report = d.dir.read("TEMP.R");
  // The line end in front of each text ties it to the start of a line. The lengths are the file's
  // own, such as 5 for QTY, not the 8 bytes that a number takes in a form.
  for (const char* line :
       {"\r\n\r\n\r\nStructure of the dBASE file PY.DBF\r\n", "\r\n     NAME            TEXT               10\r\n",
        "\r\n     QTY             INTEGER            5\r\n",
        "\r\n     PRICE           FIXED POINT        8       2\r\n",
        "\r\n     RATE            FLOATING PT        10      3\r\n",
        "\r\n     BORN            TEXT               8\r\n", "\r\n     NOTES           (not imported)     10\r\n",
        "\r\nRecords in the file : 3\r\n", "\r\nThis file has memo fields."}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
}

}  // namespace
}  // namespace kl
