// The DeviceGray rewrite with libqpdf. A token filter run over every content stream (the page's,
// the forms', the patterns') turns "r r r rg" and "r r r RG" of equal parts into "r g" and "r G"
// and drops "/name gs" where every ExtGState of the file only sets full opacity. libqpdf
// reports failures by exceptions: they are caught here and handed back as the result.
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
#include <string>
#include <unordered_map>

namespace {

typedef QPDFTokenizer::Token Token;

// Passes every token on as it was written but for the colour operators of grey and the
// ExtGStates that are dropped; the operands of an operator wait until it is known.
class GrayFilter : public QPDFObjectHandle::TokenFilter {
public:
  explicit GrayFilter(bool dropStates) : DropStates(dropStates) {}

  void handleToken(const Token& token) override {
    switch (token.getType()) {
    case QPDFTokenizer::tt_integer:
    case QPDFTokenizer::tt_real:
      if (Numbers < 3) Values[Numbers] = std::strtod(token.getValue().c_str(), nullptr);
      ++Numbers;
      Pending += token.getRawValue();
      return;
    case QPDFTokenizer::tt_name:
      ++Names;
      Pending += token.getRawValue();
      return;
    case QPDFTokenizer::tt_space: Pending += token.getRawValue(); return;
    case QPDFTokenizer::tt_word: Operator(token); break;
    default: Flush(); Out += token.getRawValue();
    }
    // Written in pieces of some size: every write is a call into the compressor.
    if (Out.size() >= 65536) {
      write(Out);
      Out.clear();
    }
  }

  void handleEOF() override {
    Flush();
    write(Out);
    Out.clear();
  }

private:
  void Flush() {
    Out += Pending;
    Pending.clear();
    Numbers = Names = 0;
  }

  void Operator(const Token& op) {
    const std::string& word = op.getValue();
    if ((word == "rg" || word == "RG") && Numbers == 3 && Names == 0 && Values[0] == Values[1] &&
        Values[1] == Values[2]) {
      Pending.clear();
      Numbers = Names = 0;
      Out += '\n';
      Out += Number(Values[0]);
      Out += word == "rg" ? " g" : " G";
      return;
    }
    if (word == "gs" && DropStates && Names == 1 && Numbers == 0) {
      Pending.clear();
      Numbers = Names = 0;
      return;
    }
    Flush();
    Out += op.getRawValue();
  }

  static std::string Number(double v) {
    std::string text = std::to_string(v);
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() ? "0" : text;
  }

  bool DropStates;
  std::string Pending;        // the operands since the last operator, with their spaces, as written
  int Numbers = 0, Names = 0; // among them
  double Values[3] = {0, 0, 0}; // the first three numbers
  std::string Out;              // what is yet to be written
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

// The filtered streams of the files rewritten before, by their compressed data: a batch writes
// the same piece forms into every file, and each is tokenized and compressed once a process. The
// key holds the stream's filter and parameters, whether states are dropped, and its raw bytes;
// the store is emptied when it passes MaxCachedBytes.
constexpr size_t MaxCachedBytes = size_t(4) << 20;
std::unordered_map<std::string, std::shared_ptr<Buffer>> FilteredStreams;
size_t CachedBytes = 0;

std::string StreamKey(QPDFObjectHandle stream, bool dropStates) {
  QPDFObjectHandle dict = stream.getDict();
  std::string key = dropStates ? "1" : "0";
  key += dict.getKey("/Filter").unparse();
  key += dict.getKey("/DecodeParms").unparse();
  key += '\n';
  std::shared_ptr<Buffer> raw = stream.getRawStreamData();
  key.append(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  return key;
}

// Runs a content stream through the filter and puts it back compressed; the other streams (the
// fonts) are written as cairo compressed them. False when the stream cannot be decoded.
bool Filter(QPDFObjectHandle stream, bool dropStates) {
  std::string key = StreamKey(stream, dropStates);
  auto cached = FilteredStreams.find(key);
  std::shared_ptr<Buffer> gray;
  if (cached != FilteredStreams.end()) {
    gray = cached->second;
  } else {
    GrayFilter filter(dropStates);
    Pl_Buffer out("gray");
    // The fastest compression: a stream of a few kilobytes gains little from more, and each one
    // started costs more than it takes.
    Pl_Flate::setCompressionLevel(1);
    Pl_Flate deflate("deflate", &out, Pl_Flate::a_deflate);
    Pl_QPDFTokenizer tokens("tokens", &filter, &deflate);
    if (!stream.pipeStreamData(&tokens, 0, qpdf_dl_generalized)) return false;
    gray = out.getBufferSharedPointer();
    if (CachedBytes + key.size() + gray->getSize() > MaxCachedBytes) {
      FilteredStreams.clear();
      CachedBytes = 0;
    }
    CachedBytes += key.size() + gray->getSize();
    FilteredStreams.emplace(std::move(key), gray);
  }
  stream.replaceStreamData(gray, QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
  return true;
}

bool IsContentStream(QPDFObjectHandle object) {
  if (!object.isStream()) return false;
  QPDFObjectHandle dict = object.getDict();
  return dict.getKey("/Subtype").isNameAndEquals("/Form") || dict.hasKey("/PatternType");
}

} // namespace

PdfRewrite RewritePdfGray(std::vector<uint8_t>& pdf) {
  PdfRewrite result;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("diagram.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size());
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
    bool filtered = true;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
      QPDFObjectHandle dict = page.getObjectHandle();
      QPDFObjectHandle contents = dict.getKey("/Contents");
      if (contents.isStream()) filtered = filtered && Filter(contents, opaque);
      for (int i = 0; contents.isArray() && i < contents.getArrayNItems(); ++i)
        filtered = filtered && Filter(contents.getArrayItem(i), opaque);
      dict.removeKey("/Group");
      dict.replaceKey("/TrimBox", dict.getKey("/MediaBox").shallowCopy());
    }
    for (QPDFObjectHandle& object : objects)
      if (IsContentStream(object)) {
        filtered = filtered && Filter(object, opaque);
        object.getDict().removeKey("/Group");
      }
    if (!filtered) {
      result.Why = "a content stream cannot be decoded";
      return result;
    }
    if (opaque)
      for (QPDFObjectHandle& res : resources)
        res.removeKey("/ExtGState");
    // The file's identity is worked out from its content; a creation date would make every
    // run's differ, so the same diagram is the same file.
    QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) info.removeKey("/CreationDate");
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.setStreamDataMode(qpdf_s_preserve); // the fonts stay as cairo compressed them
    writer.write();
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    pdf.assign(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Why = e.what();
  }
  return result;
}
