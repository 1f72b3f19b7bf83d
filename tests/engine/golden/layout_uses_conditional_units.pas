unit UsesConditionalUnits;

interface

uses
{$ifdef MSWINDOWS}
  Windows, ShellApi
{$endif}
{$ifdef Unix}
  Unix
{$endif}
{$ifdef fpc}
  , LCLIntf, fileutil
{$endif};

implementation

end.
