/*
 * Turns a parameter dictionary into the signed text, its signature and the form body. sign() works
 * on a copy and computes the signature from the original parameters, while formText() encodes
 * whatever dictionary it is given and adds no signature.
 */
#include "paqi/service/PAQISignedForm.h"

#include "paqi/common/PAQIStringAdditions.h"

#include <algorithm>
#include <vector>

namespace PAQISignedForm {

std::string plainText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return value.description();
}

std::string genSig(const base::Dictionary& params) {
    // The dictionary keeps its own order; pointers to its entries are sorted instead, which copies
    // no values.
    std::vector<const base::Dictionary::Entry*> sorted;
    for (const auto& entry : params)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string text;
    for (const auto* entry : sorted)
        text += entry->first + "=" + plainText(entry->second) + "&";
    return text;
}

std::string signature(const base::Dictionary& params, const std::string& appKey) {
    // For b=2, a=1 and the key K the digest runs over "a=1&b=2&sign_key=K"; the last "&" of genSig
    // joins the key part.
    return PAQIStringAdditions::md5Encrypt(genSig(params) + "sign_key=" + appKey);
}

std::shared_ptr<base::Dictionary> sign(const base::Dictionary& params, const std::optional<std::string>& appKey) {
    if (!appKey || appKey->empty())
        return nullptr;
    auto signed_ = params.copy();
    signed_->set("sig", signature(params, *appKey));
    return signed_;
}

std::string formText(const base::Dictionary& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        if (!text.empty())
            text += '&';
        text += PAQIStringAdditions::urlEncode(name) + "=";
        text += value.isString() ? PAQIStringAdditions::urlEncode(*value.string()) : value.description();
    }
    return text;
}

} // namespace PAQISignedForm
