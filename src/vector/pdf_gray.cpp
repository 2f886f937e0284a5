// The DeviceGray rewrite with libqpdf. A token filter run over every content stream (the page's,
// the forms', the patterns') turns "r r r rg" and "r r r RG" of equal parts into "r g" and "r G"
// and drops "/name gs" where every ExtGState of the file only sets full opacity. libqpdf
// reports failures by exceptions: they are caught here and handed back as the result. The filter
// runs as the writer writes each stream, from memory for a diagram or from the file for a sheet.
#include "vector/pdf_gray.h"

// The interface of qpdf 11 without its old pointer type.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <exception>
#include <memory>

namespace {

typedef QPDFTokenizer::Token Token;

class GrayFilter : public QPDFObjectHandle::TokenFilter {
public:
  explicit GrayFilter(bool dropStates) : DropStates(dropStates) {}

  void handleToken(const Token& token) override {
    switch (token.getType()) {
    case QPDFTokenizer::tt_integer:
    case QPDFTokenizer::tt_real:
    case QPDFTokenizer::tt_name:
    case QPDFTokenizer::tt_space: Pending.push_back(token); return;
    case QPDFTokenizer::tt_word: Operator(token); return;
    default: Flush(); writeToken(token);
    }
  }

  void handleEOF() override { Flush(); }

private:
  void Flush() {
    for (const Token& t : Pending)
      writeToken(t);
    Pending.clear();
  }

  void Operator(const Token& op) {
    const std::string& word = op.getValue();
    std::vector<const Token*> operands;
    for (const Token& t : Pending)
      if (t.getType() != QPDFTokenizer::tt_space) operands.push_back(&t);
    if ((word == "rg" || word == "RG") && operands.size() == 3) {
      const double r = std::strtod(operands[0]->getValue().c_str(), nullptr);
      const double g = std::strtod(operands[1]->getValue().c_str(), nullptr);
      const double b = std::strtod(operands[2]->getValue().c_str(), nullptr);
      if (r == g && g == b) {
        Pending.clear();
        std::string gray(1, '\n');
        gray.append(Number(r)).append(word == "rg" ? " g" : " G");
        write(gray);
        return;
      }
    }
    if (word == "gs" && DropStates && operands.size() == 1) {
      Pending.clear();
      return;
    }
    Flush();
    writeToken(op);
  }

  static std::string Number(double v) {
    std::string text = std::to_string(v);
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() ? "0" : text;
  }

  bool DropStates;
  std::vector<Token> Pending; // the operands since the last operator, with their spaces
};

bool OneOrAbsent(QPDFObjectHandle dict, const char* key) {
  if (!dict.hasKey(key)) return true;
  QPDFObjectHandle v = dict.getKey(key);
  return v.isNumber() && v.getNumericValue() == 1.0;
}

// Whether an ExtGState sets nothing but full opacity.
bool OpaqueState(QPDFObjectHandle state) {
  if (!state.isDictionary()) return false;
  for (const std::string& key : state.getKeys())
    if (key != "/Type" && key != "/CA" && key != "/ca") return false;
  return OneOrAbsent(state, "/CA") && OneOrAbsent(state, "/ca");
}

// A content stream's new data, made when the writer asks for it: the stream's first data (a
// copy of the stream that still reads it from the input) run through the filter and compressed;
// the other streams (the fonts) are written as cairo compressed them. A page's data is made while
// it is written and let go after, so that a file of any length takes the memory of one stream.
class GrayProvider : public QPDFObjectHandle::StreamDataProvider {
public:
  GrayProvider(QPDFObjectHandle original, bool dropStates, bool& failed)
      : StreamDataProvider(true), Original(original), DropStates(dropStates), Failed(failed) {}

  using StreamDataProvider::provideStreamData;

  bool provideStreamData(QPDFObjGen const&, Pipeline* pipeline, bool suppressWarnings,
                         bool willRetry) override {
    GrayFilter filter(DropStates);
    // The fastest compression: a stream of a few kilobytes gains little from more, and each one
    // started costs more than it takes.
    Pl_Flate::setCompressionLevel(1);
    Pl_Flate deflate("deflate", pipeline, Pl_Flate::a_deflate);
    Pl_QPDFTokenizer tokens("tokens", &filter, &deflate);
    const bool ok =
        Original.pipeStreamData(&tokens, 0, qpdf_dl_generalized, suppressWarnings, willRetry);
    if (!ok) Failed = true;
    return ok;
  }

private:
  QPDFObjectHandle Original;
  bool DropStates;
  bool& Failed;
};

// Puts the filter on a content stream, to run when the stream is written.
void Filter(QPDFObjectHandle stream, bool dropStates, bool& failed) {
  auto provider = std::make_shared<GrayProvider>(stream.copyStream(), dropStates, failed);
  stream.replaceStreamData(provider, QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
}

bool IsContentStream(QPDFObjectHandle object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle dict = object.getDict();
  return dict.getKey("/Subtype").isNameAndEquals("/Form") || dict.hasKey("/PatternType");
}

// The rewrite of the document qpdf has read: the streams to filter are marked (they are filtered
// as the writer writes them), the rest is done on the objects. Then the writer, which the caller
// has given its output, writes the file with an identity worked out from its content.
void Rewrite(QPDF& qpdf, QPDFWriter& writer, bool& failed) {
  std::vector<QPDFObjectHandle> objects = qpdf.getAllObjects();
  // The ExtGStates may go when none sets more than full opacity.
  bool opaque = true;
  std::vector<QPDFObjectHandle> resources;
  for (QPDFObjectHandle& object : objects) {
    QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
    if (!dict.isDictionary() || !dict.hasKey("/Resources")) continue;
    QPDFObjectHandle res = dict.getKey("/Resources");
    if (!res.isDictionary()) continue;
    resources.push_back(res);
    QPDFObjectHandle states = res.getKey("/ExtGState");
    if (!states.isDictionary()) continue;
    for (const std::string& key : states.getKeys())
      opaque = opaque && OpaqueState(states.getKey(key));
  }
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
    QPDFObjectHandle dict = page.getObjectHandle();
    QPDFObjectHandle contents = dict.getKey("/Contents");
    if (contents.isStream()) Filter(contents, opaque, failed);
    for (int i = 0; contents.isArray() && i < contents.getArrayNItems(); ++i)
      Filter(contents.getArrayItem(i), opaque, failed);
    dict.removeKey("/Group");
    dict.replaceKey("/TrimBox", dict.getKey("/MediaBox").shallowCopy());
  }
  for (QPDFObjectHandle& object : objects)
    if (IsContentStream(object)) {
      Filter(object, opaque, failed);
      object.getDict().removeKey("/Group");
    }
  if (opaque)
    for (QPDFObjectHandle& res : resources)
      res.removeKey("/ExtGState");
  // A creation date would make every run's file differ, so the same diagram is the same file.
  QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
  if (info.isDictionary()) info.removeKey("/CreationDate");
  writer.setDeterministicID(true);
  writer.setStreamDataMode(qpdf_s_preserve); // the fonts stay as cairo compressed them
  writer.write();
}

constexpr const char* Undecodable = "a content stream cannot be decoded";

} // namespace

PdfRewrite RewritePdfGray(std::vector<uint8_t>& pdf) {
  PdfRewrite result;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("diagram.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size());
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    bool failed = false;
    Rewrite(qpdf, writer, failed);
    if (failed) {
      result.Why = Undecodable;
      return result;
    }
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    pdf.assign(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Why = e.what();
  }
  return result;
}

PdfRewrite RewritePdfGrayFile(FILE* in, FILE* out) {
  PdfRewrite result;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processFile("sheet.pdf", in, false);
    QPDFWriter writer(qpdf);
    writer.setOutputFile("sheet.pdf", out, false);
    bool failed = false;
    Rewrite(qpdf, writer, failed);
    if (failed) {
      result.Why = Undecodable;
      return result;
    }
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Why = e.what();
  }
  return result;
}
