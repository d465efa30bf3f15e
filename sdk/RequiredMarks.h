#pragma once
// The marks of the editor references that the SDK's scenes and assets must provide (required, and
// required on one platform), registered with the required-reference checker.
namespace VantorSDK {

void RegisterRequiredMarks();

} // namespace VantorSDK
