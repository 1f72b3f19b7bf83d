library LibraryExports;

uses
  System.SysUtils;

function Add(A, B: Integer)
  : Integer; stdcall;
begin
  Result := A + B;
end;

exports
  Add,
  Add name 'AddInts';

begin
end.
