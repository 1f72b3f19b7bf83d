library MeaningExports;

function ext(A: Integer): Integer; stdcall; external 'lib.dll';
function ext2: Integer; external 'lib.dll' name 'ext2';
procedure imported; cdecl; external;

procedure MyProc; cdecl;
begin
  ext2;
end;

exports myProc, ext name 'Ext';

begin
end.
