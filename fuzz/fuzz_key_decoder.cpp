// The key decoder over arbitrary terminal byte streams, arriving in pieces.
// Between pieces the decoder is asked with more input possibly coming; at
// the end of the stream, as after the Esc delay, with nothing more coming.
// Every answer accounts for at least one byte and at most the bytes given,
// every key is one the PC keyboard can deliver, the decoder waits for more
// only while fewer than kMaxKeySequence bytes are buffered, and once the
// input goes quiet (at the end, or at a pause after any piece) the buffer
// always drains. An answer given on a
// piece of the stream is the answer the whole stream would have got: bytes
// that arrive later never change a decision already taken. The one decision
// that does depend on timing is the cut of an over-long sequence: once
// kMaxKeySequence bytes of it are buffered they are swallowed, and what
// arrives after them is read afresh, while the same bytes arriving at once
// are swallowed together up to the sequence's end. (The terminal joins the
// two: UnfinishedOverlong and RestOfOverlong drop the rest of such a
// sequence from the next reads.) The comparison with the whole stream stops
// at such a cut.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.hpp"
#include "fuzz_check.hpp"
#include "terminal/key_decoder.hpp"

using quorvantel::console::KeyEvent;
using quorvantel::terminal::DecodedKey;
using quorvantel::terminal::KeyDecoder;
namespace pc_keys = quorvantel::console::pc_keys;
using quorvantel::terminal::kMaxKeySequence;

namespace {

// Scan codes the decoder can answer: its sequence table, Alt with a
// letter, digit, minus or equals, and Ctrl-2.
std::set<std::uint8_t> DeliverableScanCodes() {
  std::set<std::uint8_t> codes;
  for (const auto& entry : KeyDecoder::BuiltinSequences()) codes.insert(entry.second.code);
  for (const pc_keys::AltRow& row : pc_keys::kAltRows) {
    for (std::size_t i = 0; i < row.keys.size(); ++i)
      codes.insert(static_cast<std::uint8_t>(row.first + i));
  }
  codes.insert(pc_keys::kCtrl2);
  return codes;
}

bool Deliverable(const KeyEvent& key) {
  static const std::set<std::uint8_t> scan_codes = DeliverableScanCodes();
  switch (key.kind) {
    case KeyEvent::Kind::kCharacter:
      // 0 comes as Ctrl-2's scan code, 253 the PC keyboard drops.
      return key.code != 0 && key.code != pc_keys::kNeverDelivered;
    case KeyEvent::Kind::kExtended:
      return scan_codes.contains(key.code);
    case KeyEvent::Kind::kBreak:
    case KeyEvent::Kind::kEndOfInput:
      return false;
  }
  return false;
}

struct Step {
  DecodedKey answer;
  std::size_t at;     // where in the stream the answered bytes begin
  bool cut_at_limit;  // an over-long sequence swallowed as far as it had come
};

void CheckAnswer(const DecodedKey& answer, std::size_t buffered, bool no_more_coming) {
  switch (answer.status) {
    case DecodedKey::Status::kNeedMore:
      QV_REQUIRE(!no_more_coming);
      QV_REQUIRE(buffered < kMaxKeySequence);
      break;
    case DecodedKey::Status::kKey:
      QV_REQUIRE(Deliverable(answer.key));
      [[fallthrough]];
    case DecodedKey::Status::kSwallowed:
      QV_REQUIRE(answer.length >= 1 && answer.length <= buffered);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the character set, where the stream is cut, and
  // whether the input goes quiet for the Esc delay after every piece.
  const bool utf8 = (data[0] & 1) != 0;
  const unsigned piece_length = 1u + (data[0] >> 1) % 8u;
  const bool quiet_after_each_piece = (data[0] & 0x80) != 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const KeyDecoder decoder(utf8);

  std::vector<Step> steps;
  std::string buffer;
  std::size_t consumed = 0;  // stream bytes already answered
  for (std::size_t fed = 0; fed < stream.size();) {
    const std::size_t piece = std::min<std::size_t>(piece_length, stream.size() - fed);
    buffer.append(stream.substr(fed, piece));
    fed += piece;
    const bool quiet = fed == stream.size() || quiet_after_each_piece;
    while (!buffer.empty()) {
      const DecodedKey answer = decoder.Decode(buffer, quiet);
      CheckAnswer(answer, buffer.size(), quiet);
      if (answer.status == DecodedKey::Status::kNeedMore) break;
      const bool cut_at_limit = answer.status == DecodedKey::Status::kSwallowed &&
                                buffer.size() >= kMaxKeySequence && answer.length == buffer.size();
      steps.push_back({answer, consumed, cut_at_limit});
      buffer.erase(0, answer.length);
      consumed += answer.length;
    }
    // After the Esc delay nothing is left waiting.
    if (quiet) QV_REQUIRE(buffer.empty());
  }
  QV_REQUIRE(buffer.empty());
  QV_REQUIRE(consumed == stream.size());

  if (quiet_after_each_piece) return 0;  // pauses decide differently on purpose

  // The same stream given whole: decisions taken while more could still
  // come must agree with it. (The very last answers, taken with nothing
  // more coming, may differ: at the end a partial sequence is given up.)
  std::size_t at = 0;
  for (const Step& step : steps) {
    QV_REQUIRE(step.at == at);
    if (step.cut_at_limit) break;
    const DecodedKey whole = decoder.Decode(stream.substr(at), false);
    if (whole.status == DecodedKey::Status::kNeedMore) break;  // only near the end
    QV_REQUIRE(whole == step.answer);
    at += step.answer.length;
  }
  return 0;
}
