unit GenericsInBranches;

interface

type
  TCache<T> = class
    FList: {$IFNDEF D2010}TFoldedObjectList<T>{$ELSE}TObjectList{$ENDIF};
    FKeys: {$IFDEF FPC}specialize TList<T>{$ELSE}TList<T>{$ENDIF};
  end;

implementation

procedure Load;
var
  Lo, Hi: Integer;
begin
  X := {$IFDEF A}Collections.NewList<THash128>{$ELSE}TList<THash128>.Create{$ENDIF};
  Y := Query.Where(Restrictions.In<Integer>('Id', [1, 2]));
  Z := Restrictions.&In<Integer>('Id', []);
  if (Lo<Hi) and (Hi>Lo) then
    Exit;
end;

end.
