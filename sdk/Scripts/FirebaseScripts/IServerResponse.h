#pragma once
// A typed cloud-function reply: whether it succeeded, the outcome code the server reported and, on
// success only, the parsed result.
namespace VantorSDK::Scripts::Data::Model {

template <class TResult, class TResponseCode>
class IServerResponse {
public:
    virtual ~IServerResponse() = default;
    virtual bool Success() const = 0;
    virtual TResponseCode ResponseCode() const = 0;
    virtual const TResult& Result() const = 0;
};

} // namespace VantorSDK::Scripts::Data::Model
